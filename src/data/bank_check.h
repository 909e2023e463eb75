#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QThread;

// SQLite's check of every page of the bank. On a bank of 50,000 questions it reads tens of
// megabytes and takes most of a second, so the program runs it on a connection and a thread
// of its own after the menu shows; the verdict arrives on the thread that started it.
class BankCheck : public QObject {
    Q_OBJECT
  public:
    explicit BankCheck(QObject* parent = nullptr);
    // Stops a check still running and waits for its thread; no verdict follows.
    ~BankCheck() override;
    BankCheck(const BankCheck&) = delete;
    BankCheck& operator=(const BankCheck&) = delete;

    // Starts checking the bank at `path`, which this program holds open for writing (the
    // check reads beside that connection). `finished` follows once.
    void start(const QString& path, const QByteArray& key);
    bool isRunning() const;

    // The check itself, on the calling thread: false when a page is damaged or the file
    // cannot be read at all.
    static bool bankIsSound(const QString& path, const QByteArray& key);

  signals:
    void finished(bool sound);

  private:
    struct Job;
    std::shared_ptr<Job> job_;
    QThread* thread_ = nullptr;
};
