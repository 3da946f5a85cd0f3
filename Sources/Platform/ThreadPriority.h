#pragma once

namespace quorlen {

// How much of a shared processor a thread asks for.
namespace ThreadPriority {

// The niceness helper work runs at: ten steps below the default, so a default thread sharing a
// core with one of these gets about nine tenths of it.
inline constexpr int helperNiceness = 10;

// Lowers the calling thread's share of the processor below that of the threads that hand it
// work. A walk's readers and parsers keep every core busy while the one thread that writes
// the store holds the whole walk back once it falls behind: at equal priority each of the
// three gets two thirds of a core, and the writer finishes last with the cores around it idle.
// Below it, they take what it leaves. It also keeps a long walk from crowding out the
// interface and other programs. A thread cannot raise its priority again (that takes a
// privilege), so call it only on threads that do nothing but such work and end with it.
void lowerForHelperWork();

}  // namespace ThreadPriority

}  // namespace quorlen
