// A core file that includes Qt: it must not build.
#include "document/Markup.h"
#include <QString>

int main() { return 0; }
