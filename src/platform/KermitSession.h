#pragma once
// Sends a generated folder to the calculator through C-Kermit, run as a process: the command line
// and the window's send dialog both drive it, over Qt's event loop.

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace quelmaro {

struct SendRequest {
    std::filesystem::path folder; // a folder that a generation wrote
    std::string device;           // /dev/ttyUSB0, an emulator's /dev/pts/N, ...
    int speed = 9600;
    bool directoryOnly = false; // only the directory file (refused when the folder has none)
    bool finishServer = false;  // FINISH once every file is acknowledged
    int timeoutSeconds = 0;     // 0: the default that suits large files
};

struct SendProgress {
    std::string file;             // the name the file gets on the calculator
    int filesDone = 0;
    int fileCount = 0;
    std::int64_t bytesDone = -1;  // of the file under way; -1 where C-Kermit tells none
    std::int64_t bytesTotal = -1;
};

enum class SendOutcome { Sent, Failed, Cancelled };

class KermitSession : public QObject {
    Q_OBJECT
public:
    explicit KermitSession(QObject* parent = nullptr);
    ~KermitSession() override; // a transfer still running is ended; nothing is left behind

    // Starts the transfer; throws Error (in Portuguese) for what is wrong before C-Kermit runs: a
    // folder that holds no set, no directory file with directoryOnly.
    void start(const SendRequest& request);
    // Ends C-Kermit at once; finished(Cancelled, ...) follows.
    void cancel();
    bool running() const;

signals:
    void progressed(const quelmaro::SendProgress& progress);
    // message: what happened, in Portuguese, naming the device and what to do on failure.
    void finished(quelmaro::SendOutcome outcome, const QString& message);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace quelmaro
