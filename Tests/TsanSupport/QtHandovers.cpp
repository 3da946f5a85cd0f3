// Linked into the test programs of the ThreadSanitizer build only.
//
// The distribution's Qt is not built with ThreadSanitizer, and Qt hands work and results
// between threads under its own futex-based locks, which ThreadSanitizer cannot see: a closure
// posted to another thread, a result reported to a future, a continuation attached to one, a
// task given to a thread pool. Each would look written on one thread and read on another with
// nothing in between, and every read of it would be reported as a race.
//
// So the Qt entry points through which our code (and Qt's templates compiled into it) makes
// such a hand-over are defined here once more. Each marks the hand-over for ThreadSanitizer
// and then calls Qt's own definition, found with dlsym: a definition in the program takes
// precedence over the library's for every call the program makes. Only the hand-over itself
// is marked, on an address that belongs to it alone (the posted call, the future's result
// store, the task), so a race in what the threads do before or after it is still reported.

#include "ThreadHandover.h"

#include <QFutureInterfaceBase>
#include <QMetaObject>
#include <QRunnable>
#include <QThreadPool>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

using quorlen::handOver;
using quorlen::takeOver;

// Qt's own definition of an entry point defined here.
template <class Function>
Function qtDefinition(const char* symbol)
{
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "Qt's %s was not found\n", symbol);
        std::abort();
    }
    return reinterpret_cast<Function>(found);
}

// A posted call, taken over by whichever thread runs or destroys it.
class HandedSlot final : public QtPrivate::QSlotObjectBase {
public:
    explicit HandedSlot(QtPrivate::QSlotObjectBase* inner) : QSlotObjectBase(&impl), m_inner(inner)
    {
    }

private:
    static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** args, bool* ret)
    {
        auto* handed = static_cast<HandedSlot*>(self);
        takeOver(handed);
        switch (which) {
            case Destroy:
                handed->m_inner->destroyIfLastRef();
                delete handed;
                break;
            case Call:
                handed->m_inner->call(receiver, args);
                // Whichever thread lets go of the call last destroys it, after this one ran it.
                handOver(handed);
                break;
            case Compare:
                *ret = handed->m_inner->compare(args);
                break;
            default:
                break;
        }
    }

    QtPrivate::QSlotObjectBase* m_inner;
};

// A function given to another thread (a future's continuation, a pool's task), taken over when
// it runs. It stays at one address inside the std::function that holds it. A pool's task hands
// what it did over to the pool when it ends, for whoever waits for the pool to be done.
template <class... Args>
struct HandedFunction {
    std::function<void(Args...)> inner;
    const void* done = nullptr;

    void operator()(Args... args)
    {
        takeOver(this);
        // Read before `inner` runs: a continuation posts its call to another thread, and once
        // it has, that thread may let go of the future and with it this function, ordered by
        // the future's reference count inside Qt, where ThreadSanitizer cannot see it.
        const void* const finished = done;
        inner(std::forward<Args>(args)...);
        if (finished) handOver(finished);
    }
};

template <class... Args>
std::function<void(Args...)> handed(std::function<void(Args...)> inner, const void* done = nullptr)
{
    std::function<void(Args...)> wrapped = HandedFunction<Args...>{std::move(inner), done};
    handOver(wrapped.template target<HandedFunction<Args...>>());
    return wrapped;
}

// A runnable given to a thread pool, taken over when a pool thread runs it.
class HandedRunnable final : public QRunnable {
public:
    HandedRunnable(QRunnable* inner, const void* done) : m_inner(inner), m_done(done)
    {
        setAutoDelete(true);
    }

    ~HandedRunnable() override { forget(); }

    void run() override
    {
        takeOver(this);
        forget();
        m_inner->run();
        if (m_inner->autoDelete()) delete m_inner;
        handOver(m_done);
    }

    // The wrapper given to the pool for `inner`, while it is queued: a task the pool has not
    // started can be taken back, and the caller asks for it by the runnable it gave.
    static HandedRunnable* queuedFor(QRunnable* inner)
    {
        const auto found = queued().find(inner);
        return found == queued().end() ? nullptr : found->second;
    }

    static std::mutex& queueLock()
    {
        // Never destroyed: a pool thread may still let go of a task while the program exits.
        static auto* lock = new std::mutex;
        return *lock;
    }

    void remember()
    {
        std::lock_guard lock(queueLock());
        queued()[m_inner] = this;
    }

    QRunnable* inner() const { return m_inner; }

private:
    static std::unordered_map<QRunnable*, HandedRunnable*>& queued()
    {
        static auto* map = new std::unordered_map<QRunnable*, HandedRunnable*>;
        return *map;
    }

    void forget()
    {
        std::lock_guard lock(queueLock());
        const auto found = queued().find(m_inner);
        if (found != queued().end() && found->second == this) queued().erase(found);
    }

    QRunnable* m_inner;
    const void* m_done;
};

QRunnable* handed(QRunnable* inner, const void* done)
{
    auto* wrapped = new HandedRunnable(inner, done);
    wrapped->remember();
    handOver(wrapped);
    return wrapped;
}

}  // namespace

// Posted calls: QMetaObject::invokeMethod with a function, and a future's continuation on a
// context object.
bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot,
                                   Qt::ConnectionType type, void* ret)
{
    using Definition = bool (*)(QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*);
    static const auto qt = qtDefinition<Definition>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14Connection"
        "TypeEPv");
    auto* wrapped = new HandedSlot(slot);
    handOver(wrapped);
    return qt(object, wrapped, type, ret);
}

// Futures: a result or the end is reported on one thread and waited for on another. The result
// store is the future's own and lives as long as it.
void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    using Definition = void (*)(QFutureInterfaceBase*, int, int);
    static const auto qt =
        qtDefinition<Definition>("_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    handOver(&resultStoreBase());
    qt(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::reportFinished()
{
    using Definition = void (*)(QFutureInterfaceBase*);
    static const auto qt = qtDefinition<Definition>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    handOver(&resultStoreBase());
    qt(this);
}

void QFutureInterfaceBase::waitForFinished()
{
    using Definition = void (*)(QFutureInterfaceBase*);
    static const auto qt = qtDefinition<Definition>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    qt(this);
    takeOver(&resultStoreBase());
}

void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    using Definition = void (*)(QFutureInterfaceBase*, int);
    static const auto qt = qtDefinition<Definition>("_ZN20QFutureInterfaceBase13waitForResultEi");
    qt(this, resultIndex);
    takeOver(&resultStoreBase());
}

bool QFutureInterfaceBase::isFinished() const
{
    using Definition = bool (*)(const QFutureInterfaceBase*);
    static const auto qt = qtDefinition<Definition>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = qt(this);
    if (finished) takeOver(&resultStoreBase());
    return finished;
}

// The results are let go by whichever handle of the future goes last: every handle's reads of
// them come before that, as the count of handles orders them.
bool QFutureInterfaceBase::derefT() const noexcept
{
    using Definition = bool (*)(const QFutureInterfaceBase*);
    static const auto qt = qtDefinition<Definition>("_ZNK20QFutureInterfaceBase6derefTEv");
    handOver(&resultStoreBase());
    const bool held = qt(this);
    if (!held) takeOver(&resultStoreBase());
    return held;
}

// A continuation is attached on one thread and run on the one that finishes the future.
void QFutureInterfaceBase::setContinuation(std::function<void(const QFutureInterfaceBase&)> func)
{
    using Definition =
        void (*)(QFutureInterfaceBase*, std::function<void(const QFutureInterfaceBase&)>);
    static const auto qt =
        qtDefinition<Definition>("_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EE");
    qt(this, handed(std::move(func)));
}

void QFutureInterfaceBase::setContinuation(std::function<void(const QFutureInterfaceBase&)> func,
                                           QFutureInterfaceBasePrivate* continuationFutureData)
{
    using Definition =
        void (*)(QFutureInterfaceBase*, std::function<void(const QFutureInterfaceBase&)>,
                 QFutureInterfaceBasePrivate*);
    static const auto qt = qtDefinition<Definition>(
        "_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_"
        "EEP27QFutureInterfaceBasePrivate");
    qt(this, handed(std::move(func)), continuationFutureData);
}

// Thread pools: a task is given on one thread and run on a pool thread.
void QThreadPool::start(QRunnable* runnable, int priority)
{
    using Definition = void (*)(QThreadPool*, QRunnable*, int);
    static const auto qt = qtDefinition<Definition>("_ZN11QThreadPool5startEP9QRunnablei");
    qt(this, handed(runnable, this), priority);
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    using Definition = void (*)(QThreadPool*, std::function<void()>, int);
    static const auto qt = qtDefinition<Definition>("_ZN11QThreadPool5startESt8functionIFvvEEi");
    qt(this, handed(std::move(functionToRun), this), priority);
}

// The pool holds the wrapper, not the runnable the caller gave: the wrapper is taken back in
// its place, and the runnable, now the caller's again, is left as it is.
bool QThreadPool::tryTake(QRunnable* runnable)
{
    using Definition = bool (*)(QThreadPool*, QRunnable*);
    static const auto qt = qtDefinition<Definition>("_ZN11QThreadPool7tryTakeEP9QRunnable");
    HandedRunnable* wrapper = nullptr;
    {
        // Held while the pool is asked, so that a pool thread that has taken the wrapper off
        // the queue meanwhile cannot let go of it first: it forgets the wrapper under this lock
        // before it runs.
        std::lock_guard lock(HandedRunnable::queueLock());
        wrapper = HandedRunnable::queuedFor(runnable);
        if (!wrapper) return qt(this, runnable);
        if (!qt(this, wrapper)) return false;
    }
    delete wrapper;
    return true;
}

bool QThreadPool::waitForDone(int msecs)
{
    using Definition = bool (*)(QThreadPool*, int);
    static const auto qt = qtDefinition<Definition>("_ZN11QThreadPool11waitForDoneEi");
    const bool done = qt(this, msecs);
    if (done) takeOver(this);
    return done;
}
