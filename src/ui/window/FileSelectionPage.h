#pragma once
// Step 2: the file to open, picked by drive, folder and mask.

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelmaro {

class DriveSelector;
class FileList;
class FolderList;

class FileSelectionPage : public QWidget {
    Q_OBJECT
public:
    explicit FileSelectionPage(QWidget* stack);

    // Shows the process's current folder in the three lists, then links them. An error ends the
    // showing and is reported with `errorParent` as the box's parent; the lists are linked either
    // way. Linked first, the folder list would pass the folder on and report the file list's error.
    void startOnCurrentFolder(QWidget* errorParent);

    QGroupBox* gbOrigemArquivo;
    QLabel* lbArquivos;
    FileList* flArquivos;
    QLabel* lbUnidades;
    DriveSelector* dcUnidades;
    QLabel* lbDiretorios;
    FolderList* dlDiretorios;
    QLabel* lbMascara;
    QLineEdit* edMascara;
};

} // namespace quelmaro
