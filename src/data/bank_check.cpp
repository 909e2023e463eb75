#include "bank_check.h"

#include "database.h"
#include "db_error.h"
#include "sqlite_api.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <functional>

// What the check's thread and its owner share: the connection to interrupt when the owner
// goes away first.
struct BankCheck::Job {
    QMutex mutex;
    sqlite3* handle = nullptr;
    bool cancelled = false;
};

namespace {

// Opens `db` on the bank and checks it. `started` sees the open connection first and may
// call the check off (returns false).
bool runCheck(Database& db, const QString& path, const QByteArray& key,
              const std::function<bool(sqlite3*)>& started) {
    try {
        db.open(path, key, Database::OpenMode::ReadOnly);
    } catch (const DbError&) {
        return false;
    }
    if (!started(db.handle()))
        return false;
    return db.passesQuickCheck();
}

}  // namespace

BankCheck::BankCheck(QObject* parent) : QObject(parent) {}

BankCheck::~BankCheck() {
    if (thread_ == nullptr)
        return;
    {
        const QMutexLocker lock(&job_->mutex);
        job_->cancelled = true;
        if (job_->handle != nullptr)
            sqlite3_interrupt(job_->handle);
    }
    thread_->wait();
    delete thread_;
}

bool BankCheck::bankIsSound(const QString& path, const QByteArray& key) {
    Database db;
    return runCheck(db, path, key, [](sqlite3*) { return true; });
}

bool BankCheck::isRunning() const {
    return thread_ != nullptr && thread_->isRunning();
}

void BankCheck::start(const QString& path, const QByteArray& key) {
    if (thread_ != nullptr)
        return;
    job_ = std::make_shared<Job>();
    thread_ = QThread::create([this, job = job_, path, key]() {
        Database db;
        const bool sound = runCheck(db, path, key, [&job](sqlite3* handle) {
            const QMutexLocker lock(&job->mutex);
            job->handle = handle;
            return !job->cancelled;
        });
        const QMutexLocker lock(&job->mutex);
        job->handle = nullptr;
        if (job->cancelled)
            return;
        // Delivered on the owner's thread, which is still waiting for nothing: the owner
        // cancels (under this lock) before it goes away.
        QMetaObject::invokeMethod(
            this, [this, sound]() { emit finished(sound); }, Qt::QueuedConnection);
    });
    thread_->start();
}
