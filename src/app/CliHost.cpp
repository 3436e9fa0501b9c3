#include "app/CliHost.h"

#include "app/Interruption.h"
#include "document/Markup.h"
#include "platform/FolderExchange.h"
#include "platform/OutputRootLock.h"

#include <chrono>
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

// A script that starts two runs gets both, one after the other.
std::unique_ptr<OutputLock> CliHost::lockOutput(const std::filesystem::path& root)
{
    return lockOutputRoot(root, std::chrono::minutes(10), [&](bool first) {
        throwIfInterrupted();
        if (first)
            std::fprintf(stderr, "quelmaro-cli: aguardando outra geração em %s...\n", root.string().c_str());
    });
}

bool CliHost::exchangeFolders(const std::filesystem::path& a, const std::filesystem::path& b)
{
    return quelmaro::exchangeFolders(a, b);
}

void CliHost::finished()
{
    passPointOfNoReturn();
    progress_.finish();
}

void CliHost::processPending()
{
    throwIfInterrupted();
}

int CliHost::compareLabels(std::string_view a, std::string_view b)
{
    return collation_.compare(a, b);
}

} // namespace quelmaro
