// The program's own icon, drawn in code, in 32 and 16 pixel sizes.
#pragma once

#include <QIcon>

namespace vardin {

QIcon VardinIcon();

}  // namespace vardin
