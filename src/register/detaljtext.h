#pragma once

#include "register/post.h"

#include <QString>

// The text of the main window's detail pane: 17 lines joined by CR LF, each a
// label of 11 characters and the display copy of the member (line breaks
// inside a value as marks, very long values cut), so the pane's lines are
// exactly the record's 17.
QString Detaljtext(const Post &post);
