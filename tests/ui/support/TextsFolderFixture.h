#pragma once
// The main window beside a folder of texts, for tests that open files on step 2 as a person does:
// "open an existing text", the folder, a click on the file.

#include "ui/support/MainWindowFixture.h"

#include <QListWidget>

#include <filesystem>
#include <string>
#include <string_view>

namespace quelmaro::test {

class TextsFolder : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        std::filesystem::create_directories(texts);
    }

    // Writes `bytes` to the file `name` in the texts folder and returns its path.
    std::filesystem::path writeText(const std::string& name, std::string_view bytes) const
    {
        return dir.write(texts.filename().string() + "/" + name, bytes);
    }
    // Step 1 with "open an existing text", then Next.
    void chooseOpening()
    {
        w().rgSelecao->item(1)->click();
        click(w().sbProximo);
    }
    // The file selection of step 2 on the texts folder.
    void showTexts() { w().dlDiretorios->setFolder(QString::fromStdString(texts.string())); }
    // A click on the file `name` of the list.
    void pick(const QString& name)
    {
        const auto found = w().flArquivos->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << name.toStdString();
        QTest::mouseClick(w().flArquivos->viewport(), Qt::LeftButton, {},
                          w().flArquivos->visualItemRect(found.front()).center());
    }

    const std::filesystem::path texts = dir.path() / "textos";
};

} // namespace quelmaro::test
