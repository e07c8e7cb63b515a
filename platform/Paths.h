#pragma once
#include <QString>

// Where the program keeps its things on this system.
namespace Paths {
// Folder of the running executable, ending in '/' (the "program folder").
QString programFolder();
// $XDG_DATA_HOME/Norlit/Vek/ (default ~/.local/share), ending in '/'; created on demand.
QString dataFolder();
// A folder only this user can read, for the program's temporary files; created 0700.
QString privateTempFolder();
// Turns a Windows-style relative path ("Help\Help.chm") into a path with '/'.
QString fromWindows(const QString& path);
}
