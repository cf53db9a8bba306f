// The common pop-up recipe: save what the window covers (with room for the shadow
// on a colour display), shadow, body, title band, frame, title; the destructor
// puts the covered cells back.
#pragma once

#include "console/screen.h"

struct dialog_spec {
    int top, left, bottom, right;  // the body rectangle
    int style;                     // frame style
    int title_col;                 // column of the title on the top row
    const char* title;
    bool blank_body;               // clear the body's characters first
    int band_left = -1;            // the title band's columns on the top row;
    int band_right = -1;           // -1: the whole top row
};

class dialog_window {
  public:
    explicit dialog_window(const dialog_spec& spec);
    ~dialog_window();
    dialog_window(const dialog_window&) = delete;
    dialog_window& operator=(const dialog_window&) = delete;

    const dialog_spec& spec() const { return spec_; }

  private:
    dialog_spec spec_;
    int save_bottom_, save_right_;
    save_area saved_;
};

// The column that centres a title on a frame's top line.
int centred_title_col(int left, int right, const char* title);
