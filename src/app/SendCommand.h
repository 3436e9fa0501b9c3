#pragma once
// quelmaro-cli enviar: a generated folder sent to the calculator over C-Kermit.

#include "app/CliArguments.h"

#include <string>
#include <vector>

namespace quelmaro {

// `args` from the verb on: enviar PASTA --porta DISPOSITIVO [--velocidade N] [--encerrar]
// [--diretorio] [--tempo-limite S]. Throws UsageError.
CliCommand parseSendArguments(const std::vector<std::string>& args);

// Runs the transfer, printing each file as it starts. 0 when every file was acknowledged, 3 on any
// failure (the message on standard error); after SIGINT or SIGTERM C-Kermit is ended at once, the
// message says what the calculator holds, and the caller ends by the signal.
int enviar(const CliCommand& command);

} // namespace quelmaro
