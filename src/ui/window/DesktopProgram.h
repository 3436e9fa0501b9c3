#pragma once
// The desktop program once its QApplication exists: the application's identity, the main window
// centred on its screen, and the event loop until the program ends.

namespace quelmaro {

int runDesktopProgram();

} // namespace quelmaro
