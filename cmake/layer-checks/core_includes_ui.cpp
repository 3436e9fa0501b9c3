// A core file that includes a window's header: it must not build.
#include "document/Markup.h"
#include "ui/window/UPrincipal.h"

int main() { return 0; }
