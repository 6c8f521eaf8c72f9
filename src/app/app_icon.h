// The program's own icon, drawn in code: 32 and 16 pixels for the window,
// any size for the desktop's icon theme.
#pragma once

#include <QIcon>
#include <QImage>

namespace vardin {

QIcon VardinIcon();
// The icon at `size` x `size` pixels; needs no application object.
QImage DrawIcon(int size);

}  // namespace vardin
