// The user's pictures folder on a Linux desktop.
#pragma once

#include <string>

namespace lumio {

// What `xdg-user-dir PICTURES` names, unless that is only the home folder (it answers so when
// no pictures folder is set up), else $HOME/Pictures; empty without a home folder.
std::string UserPicturesFolder();

}  // namespace lumio
