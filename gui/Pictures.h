#pragma once
// The program's pictures, drawn at run time so that no artwork file has to ship.

#include <QPixmap>
#include <QSize>

// A closed folder, for the button that opens the working folder.
QPixmap FolderPicture(QSize size);
// The About box's large picture: a tool path measured from the origin (absolute) and from
// point to point (incremental).
QPixmap ConversionPicture(QSize size);
// The About box's small picture, also the window's icon: "G91" under an increment sign.
QPixmap BadgePicture(QSize size);
