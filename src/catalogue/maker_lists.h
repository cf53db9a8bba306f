// The catalogue as it stands in the Mfr and Type menus: every maker in menu
// order, and under it every row in menu order as its label and its kind. The
// labels are the menu texts exactly, spaces included; the program picks rows by
// position, so the order here is the order of the keys 1-9, A-Z.
//
// Two labels look wrong and are kept as they are: the INTEL list's last four
// rows carry the letters O-R although they sit at the keys M-P, and the AMD/MMI
// 2817A row has a comma after its key letter.
//
// Included only by catalogue_table.cpp, which builds the writable rows from it
// at compile time.
#pragma once

#include <span>

#include "catalogue/catalogue.h"
#include "catalogue/device_kinds.h"

struct catalogue_entry {
    const char* label;
    device_kind kind;
};

struct maker_list {
    const char* name;  // the 19-character Mfr menu text
    std::span<const catalogue_entry> rows;
};

inline constexpr catalogue_entry general_list[] = {
    {"1.2716      25 V", k01},
    {"2.2716B    12.5V", k02},
    {"3.2732      25 V", k03},
    {"4.2732A     21 V", k04},
    {"5.2732B    12.5V", k05},
    {"6.2764      21 V", k07},
    {"7.2764A    12.5V", k08},
    {"8.27128     21 V", k10},
    {"9.27128A   12.5V", k11},
    {"A.27256/A 12.75V", k13},
    {"B.27256HV   21 V", k14},
    {"C.27512   12.75V", k15},
    {"D.27512HV   21 V", k16},
    {"E.27C513  12.75V", k17},
    {"F.2816     21 V ", k21},
    {"G.2816A     NO  ", k22},
    {"H.2817      NO  ", k23},
    {"I.2864      NO  ", k25},
    {"J.28256     NO  ", k26},
};

inline constexpr catalogue_entry amd_mmi_list[] = {
    {"1.2716       25 V", k01},
    {"2.2716B     12.5V", k02},
    {"3.2732       25 V", k03},
    {"4.2732A      21 V", k04},
    {"5.2732B     12.5V", k05},
    {"6.9732       21 V", k04},
    {"7.9732B     12.5V", k05},
    {"8.2764       21 V", k07},
    {"9.2764A/AP 12.75V", k08},
    {"A.27C64    12.75V", k08},
    {"B.9764       21 V", k07},
    {"C.27128      21 V", k10},
    {"D.27128A   12.75V", k11},
    {"E.27128A   12.75V", k11},
    {"F.27C128AP 12.75V", k11},
    {"G.27256/P  12.75V", k13},
    {"H.27C256   12.75V", k13},
    {"I.27H256   12.75V", k13},
    {"J.27512    12.75V", k15},
    {"K.27C512   12.75V", k15},
    {"L.27C513   12.75V", k17},
    {"M,2817A       NO ", k23},
    {"N.2864A/AE    NO ", k25},
    {"O.2864B/BE    NO ", k25},
    {"P.28C256      NO ", k26},
};

inline constexpr catalogue_entry atmel_list[] = {
    {"1.27HC64/L  12.5V", k08},
    {"2.27C128    12.5V", k11},
    {"3.27256     12.5V", k13},
    {"4.27C256    12.5V", k13},
    {"5.27HC256/L 12.5V", k13},
    {"6.27C512    12.5V", k15},
    {"7.27C513    12.5V", k17},
    {"8.27C256R    13 V", k13},
    {"9.27C512R    13 V", k15},
    {"A.27C513R    13 V", k17},
    {"B.28C16       NO ", k22},
    {"C.28HC16/L    NO ", k22},
    {"D.28C17       NO ", k23},
    {"E.28HC17      NO ", k23},
    {"F.28C64       NO ", k25},
    {"G.28HC64/L    NO ", k25},
    {"H.28PC64      NO ", k25},
    {"I.28C256      NO ", k26},
    {"J.28HC256/L   NO ", k26},
};

inline constexpr catalogue_entry catalyst_list[] = {
    {"1.2764A   12.75V", k08},
    {"2.27128A  12.75V", k11},
    {"3.27HC256 12.75V", k13},
    {"4.27256   12.75V", k13},
    {"5.27512   12.75V", k15},
    {"6.28C16A     NO ", k22},
    {"7.28C17A     NO ", k23},
    {"8.28C64A     NO ", k25},
    {"9.28C256     NO ", k26},
};

inline constexpr catalogue_entry exel_list[] = {
    {"1.2816A      NO ", k22},
    {"2.28C16A     NO ", k22},
    {"3.28C17A     NO ", k23},
    {"4.28C64A     NO ", k25},
    {"5.28C65A     NO ", k25},
};

inline constexpr catalogue_entry fujitsu_list[] = {
    {"1.8516      25 V", k01},
    {"2.8532      25 V", k03},
    {"3.2732      25 V", k03},
    {"4.2732A     21 V", k04},
    {"5.2764      21 V", k07},
    {"6.27C64     21 V", k07},
    {"7.27128     21 V", k10},
    {"8.27C128    21 V", k10},
    {"9.27256   12.75V", k13},
    {"A.27C256    21 V", k14},
    {"B.27C256A 12.75V", k13},
    {"C.27C256H 12.75V", k13},
    {"D.27C512  12.75V", k15},
    {"E.2864A      NO ", k25},
    {"F.28C64      NO ", k25},
    {"G.2865A      NO ", k25},
    {"H.28C65      NO ", k25},
};

inline constexpr catalogue_entry hitachi_list[] = {
    {"1.462716     25 V", k01},
    {"2.462732     25 V", k03},
    {"3.482732A    21 V", k04},
    {"4.27C64      21 V", k07},
    {"5.482764     21 V", k07},
    {"6.27128A/AG 12.5V", k11},
    {"7.4827128    21 V", k10},
    {"8.42128P     21 V", k10},
    {"9.27256     12.5V", k13},
    {"A.27C256    12.5V", k13},
    {"B.27C256G   12.5V", k13},
    {"C.27C256AG  12.5V", k13},
    {"D.27C256HG  12.5V", k13},
    {"E.27512G    12.5V", k15},
    {"F.27C512G   12.5V", k15},
    {"G.58064       NO ", k25},
    {"H.58C65       NO ", k25},
    {"I.58C256      NO ", k26},
};

inline constexpr catalogue_entry hyundai_list[] = {
    {"1.27C64     25 V", k07},
};

inline constexpr catalogue_entry intel_list[] = {
    {"1.2716      25 V", k01},
    {"2.2732      25 V", k03},
    {"3.(P)2732A  21 V", k04},
    {"4.2732B    12.5V", k05},
    {"5.2764      21 V", k07},
    {"6.2764A    12.5V", k08},
    {"7.(P)27C64 12.5V", k08},
    {"8.P2764A   12.5V", k08},
    {"9.(P)87C64 12.5V", k18},
    {"A.87C256   12.5V", k19},
    {"B.87C257   12.5V", k19},
    {"C.P2764A   12.5V", k08},
    {"D.27128     21 V", k10},
    {"E.27128A/B 12.5V", k11},
    {"F.27C128   12.5V", k11},
    {"G.P27128A  12.5V", k11},
    {"H.27256    12.5V", k13},
    {"I.27C256/A 12.5V", k13},
    {"J.P27(C)25 12.5V", k13},
    {"K.27(C)512 12.5V", k15},
    {"L.27(C)513 12.5V", k17},
    {"O.2816       NO ", k22},
    {"P.2816A      NO ", k22},
    {"Q.2817A      NO ", k23},
    {"R.2864A      NO ", k25},
};

inline constexpr catalogue_entry intl_cmos_list[] = {
    {"1.27CX256 12.75V", k13},
};

inline constexpr catalogue_entry macronix_list[] = {
    {"1.27C256  12.75V", k13},
};

inline constexpr catalogue_entry matsushita_list[] = {
    {"1.2764      21 V", k07},
    {"2.27128     21 V", k10},
};

inline constexpr catalogue_entry microchip_list[] = {
    {"1.27C64   12.75V", k08},
    {"2.27HC64  12.75V", k08},
    {"3.27C128  12.75V", k11},
    {"4.27256   12.75V", k13},
    {"5.27C256  12.75V", k13},
    {"6.27HC256 12.75V", k13},
    {"7.27C512  12.75V", k15},
    {"8.27C513R 12.75V", k17},
    {"9.28C16/A    NO ", k22},
    {"A.28HC16     NO ", k22},
    {"B.2817A/HC17 NO ", k23},
    {"C.28C64/A    NO ", k25},
    {"D.28CP64     NO ", k25},
    {"E.28C256     NO ", k26},
    {"F.28CP256    NO ", k26},
};

inline constexpr catalogue_entry mikroelektronik_list[] = {
    {"1.2716      25 V", k01},
    {"2.2732      25 V", k03},
};

inline constexpr catalogue_entry mitsubishi_list[] = {
    {"1.2716      25 V", k01},
    {"2.2732      25 V", k03},
    {"3.2732A     21 V", k04},
    {"4.2764      21 V", k07},
    {"5.27128     21 V", k10},
    {"6.27C128    21 V", k10},
    {"7.27256    12.5V", k13},
    {"8.27C256/A 12.5V", k13},
    {"9.27512    12.5V", k15},
    {"A.27C512A  12.5V", k15},
    {"B.28C64A     NO ", k25},
};

inline constexpr catalogue_entry mostek_list[] = {
    {"1.2716      25 V", k01},
};

inline constexpr catalogue_entry mxic_list[] = {
    {"1.MX27C256 12.5V", k13},
    {"2.MX27C512 12.5V", k15},
};

inline constexpr catalogue_entry ns_list[] = {
    {"1.NM2716      25 V", k01},
    {"2.NM27C16     25 V", k28},
    {"3.NM27C16H    25 V", k28},
    {"4.NM2732      25 V", k30},
    {"5.NM27C32     25 V", k30},
    {"6.NM27C32H    25 V", k30},
    {"7.NM27C16B  12.75V", k29},
    {"8.NMC27C16B 12.75V", k29},
    {"9.NM27C32B  12.75V", k31},
    {"A.NMC27C32B 12.75V", k31},
    {"B.NMC27C64  12.75V", k32},
    {"C.NM27C64B  12.75V", k32},
    {"D.NM27LC64  12.75V", k32},
    {"E.NM27CP64  12.75V", k32},
    {"F.NM27C128  12.75V", k33},
    {"G.NM27C128B 12.75V", k33},
    {"H.NM27CP128 12.75V", k34},
    {"I.NM27C128C 12.75V", k34},
    {"J.NM27C256  12.75V", k35},
    {"K.NM27LC256 12.75V", k35},
    {"L.NM27C256B 12.75V", k36},
    {"M.NM27C256C 12.75V", k36},
    {"N.NM27CP256 12.75V", k35},
    {"O.NM27C512  12.75V", k37},
    {"P.NM27LV512 12.75V", k37},
    {"Q.NM27LC512 12.75V", k37},
    {"R.NM27P512  12.75V", k37},
    {"S.NM27C512A 12.75V", k38},
    {"T.NM27C512  12.75V", k37},
    {"U.NM9816A      NO ", k22},
    {"V.NM9817A      NO ", k23},
};

inline constexpr catalogue_entry nec_list[] = {
    {"1.2716      25 V", k01},
    {"2.2732      25 V", k03},
    {"3.2732A     21 V", k04},
    {"4.2764      21 V", k07},
    {"5.27C64     21 V", k07},
    {"6.27128     21 V", k10},
    {"7.27256     21 V", k14},
    {"8.27C256    21 V", k14},
    {"9.27C256A 12.75V", k13},
    {"A.27512   12.75V", k15},
    {"B.27C512  12.75V", k15},
    {"C.28C64      NO ", k25},
    {"D.28C256     NO ", k26},
};

inline constexpr catalogue_entry oki_list[] = {
    {"1.2716      25 V", k01},
    {"2.2732      25 V", k03},
    {"3.2732A     21 V", k04},
    {"4.2764      21 V", k07},
    {"5.27C64     21 V", k07},
    {"6.2764A   12.75V", k08},
    {"7.27128     21 V", k10},
    {"8.27C128    21 V", k10},
    {"9.27128A  12.75V", k11},
    {"A.27256   12.75V", k13},
    {"B.27C256H 12.75V", k13},
    {"C.27512   12.75V", k15},
    {"D.2816A      NO ", k22},
    {"E.28C16A     NO ", k22},
    {"F.28C64A     NO ", k25},
};

inline constexpr catalogue_entry omni_wave_list[] = {
    {"1.27C256   12.5V", k13},
    {"2.2816A      NO ", k22},
};

inline constexpr catalogue_entry panasonic_list[] = {
    {"1.27C64A  12.75V", k07},
    {"2.27C256  12.75V", k13},
    {"3.27C512  12.75V", k15},
};

inline constexpr catalogue_entry ricoh_list[] = {
    {"1.27C32     21 V", k04},
    {"2.5H32      21 V", k04},
    {"3.27C64     21 V", k07},
    {"4.27C256  12.75V", k13},
};

inline constexpr catalogue_entry rockwell_list[] = {
    {"1.87C32     21 V", k04},
    {"2.87C64     21 V", k07},
    {"3.2816A      NO ", k22},
};

inline constexpr catalogue_entry samsung_list[] = {
    {"1.2816A      NO ", k22},
    {"2.28C16      NO ", k22},
    {"3.2817A      NO ", k23},
    {"4.28C17      NO ", k23},
    {"5.2864A      NO ", k25},
    {"6.2864AH     NO ", k25},
    {"7.28C64      NO ", k25},
    {"8.28C65      NO ", k25},
    {"9.2865A      NO ", k25},
    {"A.2865AH     NO ", k25},
    {"B.28C256     NO ", k26},
};

inline constexpr catalogue_entry seeq_list[] = {
    {"1.2764      21 V", k07},
    {"2.27128     21 V", k10},
    {"3.27256   12.75V", k13},
    {"4.27C256  12.75V", k13},
    {"5.2816A/AH   NO ", k22},
    {"6.5516A/AH   NO ", k22},
    {"7.2817A(H)   NO ", k23},
    {"8.5517A(H)   NO ", k23},
    {"9.28256      NO ", k26},
    {"A.38C16      NO ", k22},
    {"B.38C32      NO ", k27},
    {"C.52B13/H    NO ", k22},
    {"D.52B33/H    NO ", k24},
    {"E.2864/H     NO ", k25},
    {"F.28C64      NO ", k25},
    {"G.28C65      NO ", k25},
    {"H.2865AH     NO ", k25},
    {"I.28256      NO ", k26},
    {"J.28C256/A   NO ", k26},
};

inline constexpr catalogue_entry sharp_list[] = {
    {"1.5762    12.5 V", k08},
    {"2.5763    12.5 V", k08},
    {"3.5764    12.5 V", k08},
    {"4.57126   12.5 V", k11},
    {"5.57127   12.5 V", k11},
    {"6.57128   12.5 V", k11},
    {"7.57254   12.5 V", k13},
    {"8.57255   12.5 V", k13},
    {"9.57256   12.5 V", k13},
    {"A.57512   12.5 V", k15},
};

inline constexpr catalogue_entry philips_list[] = {
    {"1.27C64     21 V", k07},
    {"2.27C64A  12.5 V", k08},
    {"3.27C64AF 12.5 V", k08},
    {"4.27C256  12.5 V", k13},
    {"5.27C256F 12.5 V", k13},
    {"6.27C512  12.5 V", k15},
};

inline constexpr catalogue_entry s_mos_list[] = {
    {"1.27C64H    21 V", k07},
    {"2.27128H    21 V", k10},
    {"3.27C256H 12.5 V", k13},
};

inline constexpr catalogue_entry sony_list[] = {
    {"1.27C256F 12.75V", k13},
    {"2.27C512  12.75V", k15},
};

inline constexpr catalogue_entry sgs_thomson_list[] = {
    {"1.2716      25 V", k01},
    {"2.27C16     25 V", k01},
    {"3.2732      25 V", k03},
    {"4.2732A     21 V", k04},
    {"5.27C32     25 V", k03},
    {"6.2764      21 V", k07},
    {"7.2764A   12.75V", k08},
    {"8.27C64   12.75V", k08},
    {"9.27C64A  12.75V", k08},
    {"A.27128A  12.75V", k11},
    {"B.27256   12.75V", k13},
    {"C.27C256  12.75V", k13},
    {"D.27C256B 12.75V", k13},
    {"E.87C257  12.75V", k20},
    {"F.27512   12.75V", k15},
    {"G.27C512  12.75V", k15},
    {"H.28C64      NO ", k25},
};

inline constexpr catalogue_entry ti_list[] = {
    {"1.2732      25 V", k03},
    {"2.2732A     21 V", k04},
    {"3.27P32A    21 V", k04},
    {"4.27C32     13 V", k06},
    {"5.27PC32    13 V", k06},
    {"6.2764      21 V", k07},
    {"7.27P64     21 V", k07},
    {"8.27C64     13 V", k09},
    {"9.27PC64    13 V", k09},
    {"A.27128/A   21 V", k10},
    {"B.27C128    13 V", k12},
    {"C.27PC128   13 V", k12},
    {"D.27256   12.75V", k13},
    {"E.27C256    13 V", k13},
    {"F.27PC256   13 V", k13},
    {"G.27512     13 V", k15},
    {"H.27C512    13 V", k15},
    {"I.27PC512   13 V", k15},
};

inline constexpr catalogue_entry toshiba_list[] = {
    {"1.2732A     21 V", k04},
    {"2.2732D     25 V", k03},
    {"3.2464      21 V", k07},
    {"4.2464A   12.75V", k08},
    {"5.2764A   12.75V", k08},
    {"6.2764D     21 V", k07},
    {"7.24128     21 V", k10},
    {"8.27128     21 V", k10},
    {"9.24128A  12.75V", k11},
    {"A.27128A  12.75V", k11},
    {"B.27128D    21 V", k10},
    {"C.24256   12.75V", k13},
    {"D.24256A  12.75V", k13},
    {"E.27256A  12.75V", k13},
    {"F.27256B  12.75V", k13},
    {"G.27256(D)  21 V", k14},
    {"H.54256     21 V", k14},
    {"I.54256A  12.75V", k13},
    {"J.57256     21 V", k14},
    {"K.57256A  12.75V", k13},
    {"L.57H256  12.75V", k13},
    {"M.24512   12.75V", k15},
    {"N.24512A  12.75V", k15},
    {"O.27512   12.75V", k15},
    {"P.27512A  12.75V", k15},
    {"Q.57512A  12.75V", k15},
};

inline constexpr catalogue_entry vlsi_list[] = {
    {"1.27C64   12.75V", k08},
    {"2.27C128  12.75V", k11},
    {"3.27C256  12.75V", k13},
    {"4.27C512  12.75V", k15},
    {"5.28H64      NO ", k25},
};

inline constexpr catalogue_entry wsi_list[] = {
    {"1.27C64    12.5V", k08},
    {"2.27C64F   12.5V", k08},
    {"3.57C64F   12.5V", k08},
    {"4.27C128F  12.5V", k11},
    {"5.57C128   12.5V", k11},
    {"6.57C128F  12.5V", k11},
    {"7.57C128FB 12.5V", k11},
    {"8.27C256   12.5V", k13},
    {"9.27C256F  12.5V", k13},
    {"A.27C256L  12.5V", k13},
    {"B.27C512L  12.5V", k15},
};

inline constexpr catalogue_entry xicor_list[] = {
    {"1.2816A      NO ", k22},
    {"2.2816B      NO ", k22},
    {"3.2816C      NO ", k22},
    {"4.2864A      NO ", k25},
    {"5.2864B      NO ", k25},
    {"6.2864H      NO ", k25},
    {"7.28C64      NO ", k25},
    {"8.28C64B     NO ", k25},
    {"9.28C256     NO ", k26},
    {"A.28C256B    NO ", k26},
};

inline constexpr maker_list maker_lists[maker_count] = {
    {" 0. GENERAL        ", general_list},
    {" 1. AMD/MMI        ", amd_mmi_list},
    {" 2. ATMEL          ", atmel_list},
    {" 3. CATALYST       ", catalyst_list},
    {" 4. EXEL           ", exel_list},
    {" 5. FUJITSU        ", fujitsu_list},
    {" 6. HITACHI        ", hitachi_list},
    {" 7. HYUNDAI        ", hyundai_list},
    {" 8. INTEL          ", intel_list},
    {" 9. Intn'l CMOS    ", intl_cmos_list},
    {" A. Macronix       ", macronix_list},
    {" B. MATSUSHITA     ", matsushita_list},
    {" C. MICROCHIP      ", microchip_list},
    {" D. Mikroelektronik", mikroelektronik_list},
    {" E. MITSUBISHI     ", mitsubishi_list},
    {" F. MOSTEK         ", mostek_list},
    {" G. MXIC           ", mxic_list},
    {" H. NS             ", ns_list},
    {" I. NEC            ", nec_list},
    {" J. OKI            ", oki_list},
    {" K. Omni-Wave      ", omni_wave_list},
    {" L. Panasonic      ", panasonic_list},
    {" M. RICOH          ", ricoh_list},
    {" N. Rockwell       ", rockwell_list},
    {" O. SAMSUNG        ", samsung_list},
    {" P. SEEQ           ", seeq_list},
    {" Q. SHARP          ", sharp_list},
    {" R. PHILIPS        ", philips_list},
    {" S. S-MOS          ", s_mos_list},
    {" T. SONY           ", sony_list},
    {" U. SGS-THOMSON    ", sgs_thomson_list},
    {" V. TI             ", ti_list},
    {" W. TOSHIBA        ", toshiba_list},
    {" X. VLSI           ", vlsi_list},
    {" Y. WSI            ", wsi_list},
    {" Z. XICOR          ", xicor_list},
};
