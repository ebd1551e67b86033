#pragma once

// The open-folder picture of the chooser buttons, a bitmap resource.
#define IDB_OPEN_FOLDER 101
// The program's icon, the first icon resource.
#define IDI_PROGRAM 1
