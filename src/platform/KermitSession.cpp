#include "platform/KermitSession.h"

#include "document/Error.h"
#include "output/FolderMemory.h"
#include "platform/SetSnapshot.h"
#include "transfer/KermitOutput.h"
#include "transfer/KermitScript.h"
#include "transfer/SendList.h"
#include "transfer/SendMessages.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quelmaro {

namespace {

// How long C-Kermit gets to close the line and drop its lock once asked to end.
constexpr int kEndGraceMs = 3000;
// A wait is told once nothing has answered for this long, and then each time this goes by.
constexpr int kWaitTellMs = 1000;

// The script's name beside the copy of the set; the set's names have no dot.
constexpr const char* kScriptFile = "envio.ksc";

// What the system says of the device before C-Kermit opens it: C-Kermit itself says nothing of a
// device that does not exist.
void checkDevice(const std::string& device)
{
    if (device.empty())
        throw Error("Falta o dispositivo da calculadora (a porta, como /dev/ttyUSB0)");
    struct stat status {};
    if (::stat(device.c_str(), &status) != 0)
        throw Error(errno == EACCES ? noPermissionMessage(device) : noDeviceMessage(device));
    const auto notSerial = [&] {
        return Error(device + " não é um dispositivo serial: dê a porta do cabo (como /dev/ttyUSB0) ou o "
                              "pseudoterminal do emulador (/dev/pts/N)");
    };
    if (!S_ISCHR(status.st_mode))
        throw notSerial();
    if (::access(device.c_str(), R_OK | W_OK) != 0)
        throw Error(noPermissionMessage(device));
    // A character device that is no terminal (/dev/null, /dev/zero) takes no line settings.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        const bool terminal = ::isatty(fd) != 0;
        ::close(fd);
        if (!terminal)
            throw notSerial();
    }
}

// The UUCP lock files C-Kermit makes hold the number of its process; one left by a C-Kermit that
// had to be killed names no live process, and goes.
void removeLocksOf(qint64 pid)
{
    if (pid <= 0)
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* folder : {"/var/lock", "/run/lock"}) {
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->path().filename().string().rfind("LCK..", 0) != 0)
                continue;
            std::ifstream in(it->path());
            long long owner = 0;
            if (in >> owner && owner == pid)
                fs::remove(it->path(), ec);
        }
    }
}

// Sends `signal` to C-Kermit and whatever it started: its process group, once it has one.
void signalKermit(QProcess& process, qint64 pid, int signal)
{
    if (pid > 0 && ::getpgid(static_cast<pid_t>(pid)) == static_cast<pid_t>(pid))
        ::kill(-static_cast<pid_t>(pid), signal);
    else if (signal == SIGKILL)
        process.kill();
    else
        process.terminate();
}

// The user's own folder (mkdtemp makes it 0700) under TMPDIR, taken as bytes, that holds the script
// and the copy of the set C-Kermit sends from; gone with everything in it once C-Kermit has ended.
class PrivateFolder {
public:
    PrivateFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        while (base.size() > 1 && base.back() == '/')
            base.pop_back();
        std::string name = base + "/quelmaro-envio-XXXXXX";
        if (::mkdtemp(name.data()) == nullptr)
            throw Error(temporaryFolderMessage(base, errno));
        path_ = name;
        fd_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            const int error = errno;
            remove();
            throw Error(temporaryFolderMessage(base, error));
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder()
    {
        if (fd_ >= 0)
            ::close(fd_);
        remove();
    }
    const std::filesystem::path& path() const { return path_; }
    int fd() const { return fd_; }

private:
    void remove()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
    int fd_ = -1;
};

// The script, new in the private folder.
void writeScript(const PrivateFolder& folder, const std::string& text)
{
    errno = 0;
    const int fd = ::openat(folder.fd(), kScriptFile, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::size_t done = 0;
    while (fd >= 0 && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    const int error = errno == 0 ? ENOSPC : errno;
    if (fd < 0 || done < text.size() || ::close(fd) != 0)
        throw Error(temporaryFolderMessage(folder.path().string(), error));
}

} // namespace

struct KermitSession::Impl {
    KermitSession* session;
    QProcess process;
    std::unique_ptr<PrivateFolder> scriptFolder;
    SetMemory memory; // what the files sent take
    std::string memoryLine;
    SendRequest request;
    std::vector<SendFile> files;
    std::optional<KermitOutput> output;
    QTimer killTimer;
    QTimer limitTimer; // restarted by each answer
    QTimer waitTimer;
    QElapsedTimer sinceAnswer;
    int limitMs = 0;
    qint64 pid = 0;
    bool stopping = false;
    bool cancelled = false;
    bool timedOut = false;
    bool toldWait = false;
    bool starting = false; // a failure to start is thrown by start()

    explicit Impl(KermitSession* owner) : session(owner)
    {
        killTimer.setSingleShot(true);
        killTimer.setInterval(kEndGraceMs);
        QObject::connect(&killTimer, &QTimer::timeout, session, [this] { signalKermit(process, pid, SIGKILL); });
        limitTimer.setSingleShot(true);
        limitTimer.setTimerType(Qt::PreciseTimer); // a coarse one may come 5% early
        QObject::connect(&limitTimer, &QTimer::timeout, session, [this] { limitReached(); });
        waitTimer.setInterval(kWaitTellMs);
        QObject::connect(&waitTimer, &QTimer::timeout, session, [this] { tellWait(); });
        QObject::connect(&process, &QProcess::started, session, [this] { pid = process.processId(); });
        QObject::connect(&process, &QProcess::readyReadStandardOutput, session, [this] { readOutput(); });
        QObject::connect(&process, &QProcess::finished, session,
                         [this](int code, QProcess::ExitStatus status) { ended(status == QProcess::NormalExit, code); });
        QObject::connect(&process, &QProcess::errorOccurred, session, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && !starting)
                ended(false, -1);
        });
    }

    void readOutput()
    {
        const QByteArray bytes = process.readAllStandardOutput();
        if (!output)
            return;
        const int answers = output->answers();
        const std::vector<SendProgress> progress = output->read(std::string_view(bytes.constData(), bytes.size()));
        if (output->answers() != answers && !stopping) {
            sinceAnswer.restart();
            limitTimer.start(limitMs);
            if (std::exchange(toldWait, false))
                emit session->answered();
        }
        for (const SendProgress& p : progress)
            emit session->progressed(p);
    }

    void tellWait()
    {
        if (stopping || sinceAnswer.elapsed() < kWaitTellMs)
            return;
        toldWait = true;
        const qint64 left = std::max<qint64>(0, limitMs - sinceAnswer.elapsed());
        emit session->waiting(static_cast<int>((left + 999) / 1000));
    }

    void limitReached()
    {
        readOutput(); // an answer still unread keeps the transfer going
        if (stopping || !output)
            return;
        if (const qint64 left = limitMs - sinceAnswer.elapsed(); left > 0) {
            limitTimer.start(static_cast<int>(left));
            return;
        }
        timedOut = true;
        end();
    }

    void ended(bool normally, int code)
    {
        if (!output)
            return;
        killTimer.stop();
        limitTimer.stop();
        waitTimer.stop();
        readOutput();
        if (!normally)
            removeLocksOf(pid);
        scriptFolder.reset();
        SendResult result = output->result(normally, code);
        if (result.outcome == SendOutcome::Failed && deviceGone())
            result.failure = SendFailure::LineLost;
        // A request to stop that came once every file was acknowledged stopped nothing.
        if (timedOut && result.outcome != SendOutcome::Sent) {
            result.outcome = SendOutcome::Failed;
            result.failure = output->sentAny() ? SendFailure::NoAnswer : SendFailure::KermitSilent;
            result.failedFile = output->fileUnderWay();
        } else if (cancelled && result.outcome != SendOutcome::Sent) {
            result.outcome = SendOutcome::Cancelled;
            result.failedFile = output->fileUnderWay();
        }
        const bool failedToStart = process.error() == QProcess::FailedToStart;
        output.reset();
        emit session->finished(result.outcome, QString::fromStdString(
                                                   failedToStart ? kermitStartMessage(process.errorString().toStdString())
                                                                 : sendMessage(result, request, files, memory)));
    }

    // A device that existed at the start and is gone: C-Kermit tells nothing of a line that drops.
    bool deviceGone() const
    {
        struct stat status {};
        return ::stat(request.device.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
    }

    // One request: C-Kermit takes a second SIGTERM for a new interruption of its closing.
    void end()
    {
        if (stopping)
            return;
        stopping = true;
        limitTimer.stop();
        waitTimer.stop();
        signalKermit(process, pid, SIGTERM);
        killTimer.start();
    }
};

KermitSession::KermitSession(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>(this)) {}

KermitSession::~KermitSession()
{
    if (!running())
        return;
    QObject::disconnect(&impl_->process, nullptr, this, nullptr);
    signalKermit(impl_->process, impl_->pid, SIGTERM);
    if (!impl_->process.waitForFinished(kEndGraceMs)) {
        signalKermit(impl_->process, impl_->pid, SIGKILL);
        impl_->process.waitForFinished(-1);
        removeLocksOf(impl_->pid);
    }
}

void KermitSession::start(const SendRequest& request)
{
    if (running())
        throw Error("Um envio para a calculadora já está em curso");
    if (!isSendSpeed(request.speed))
        throw Error("A velocidade " + std::to_string(request.speed) +
                    " não serve para a porta: use 9600 (ou 1200, 2400, 4800)");
    auto folder = std::make_unique<PrivateFolder>();
    const SetSnapshot snapshot = snapshotSet(request.folder, folder->path(), request.directoryOnly);
    std::vector<SendFile> files = filesToSend(snapshot.set, snapshot.directory, request.folder, request.directoryOnly);
    const QString found = QStandardPaths::findExecutable(QStringLiteral("kermit"));
    if (found.isEmpty())
        throw Error(kermitMissingMessage());
    // Absolute: C-Kermit starts in another folder than this program's.
    const QString kermit = QFileInfo(found).absoluteFilePath();
    checkDevice(request.device);
    // C-Kermit runs in the private folder: the device as this program finds it.
    SendRequest scripted = request;
    std::error_code ec;
    scripted.device = std::filesystem::absolute(request.device, ec).string();
    writeScript(*folder, kermitScript(scripted, files));
    SetMemory memory = folderMemory(folder->path());

    QProcess& process = impl_->process;
    process.setProgram(kermit);
    // The script first (C-Kermit runs the file named first), then -Y: no initialization file, whose
    // settings could change the transfer's.
    process.setArguments({QString::fromLatin1(kScriptFile), QStringLiteral("-Y")});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A process group of its own: Ctrl+C at the terminal reaches the program, which ends C-Kermit
    // itself and says what the calculator holds. The folder is entered by its descriptor, whatever
    // bytes its name has.
    const int folderFd = folder->fd();
    process.setChildProcessModifier([folderFd] {
        ::setpgid(0, 0);
        if (::fchdir(folderFd) != 0)
            ::_exit(127);
    });
    impl_->starting = true;
    process.start();
    impl_->starting = false;
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart)
        throw Error(kermitStartMessage(process.errorString().toStdString()));

    impl_->request = request;
    impl_->files = files;
    // The directory file sent alone: its figures only.
    impl_->memoryLine = request.directoryOnly ? directoryMemoryLine(memory) : quelmaro::memoryLine(memory);
    impl_->memory = memory;
    impl_->scriptFolder = std::move(folder);
    impl_->output.emplace(std::move(files));
    impl_->stopping = impl_->cancelled = impl_->timedOut = impl_->toldWait = false;
    // QTimer counts in an int of milliseconds.
    impl_->limitMs = static_cast<int>(std::min<qint64>(1000LL * timeLimitSeconds(request), INT_MAX));
    impl_->pid = process.processId(); // 0 until the fork; `started` sets it again
    impl_->sinceAnswer.start();
    impl_->limitTimer.start(impl_->limitMs);
    impl_->waitTimer.start();
}

const std::string& KermitSession::memoryLine() const
{
    return impl_->memoryLine;
}

void KermitSession::cancel()
{
    if (!running())
        return;
    impl_->cancelled = true;
    impl_->end();
}

bool KermitSession::running() const
{
    return impl_->output.has_value();
}

} // namespace quelmaro
