#pragma once

#include "register/post.h"

#include <QString>

// The text of the main window's detail pane: 17 lines joined by CR LF, each a
// label of 11 characters and the member as stored.
QString Detaljtext(const Post &post);
