# The Intel HEX and Motorola S-record loaders, each against a small guarded buffer.
foreach(target intel_hex motorola_s)
  add_executable(fuzz_${target} ${CMAKE_CURRENT_LIST_DIR}/${target}_fuzz.cpp)
  target_link_libraries(fuzz_${target} PRIVATE file_loaders)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
