#include "app/CliHost.h"

#include "document/Markup.h"

#include <cstdio>

namespace quelmaro {

CliHost::CliHost(const CliCommand& command, std::string defaultFolderName)
    : command_(command),
      defaultFolderName_(std::move(defaultFolderName)),
      folderName_(command.folderName.value_or(defaultFolderName_))
{
}

void printNoSeparatorWarning()
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(kAvisoSemSeparador.size()),
                 kAvisoSemSeparador.data());
}

void CliHost::warnNoSeparator()
{
    printNoSeparatorWarning();
}

int CliHost::compareLabels(std::string_view a, std::string_view b)
{
    return collation_.compare(a, b);
}

} // namespace quelmaro
