// Standard input shared with the commands, on glibc.
//
// The text layer reads standard input through a stream of its own
// (fopencookie) over descriptor 0, so that every read of the descriptor
// passes through here.  What the stream may hold depends on the input:
//
// - Seekable input (a regular file, a block device): large blocks.  The
//   input's position is moved back to the first byte not used by lseek.
// - A pipe or FIFO: what is read from it cannot be given back, so the
//   stream peeks, consuming nothing.  tee(2) copies what the pipe
//   holds into a private pipe, the stream reads it from there, and the
//   shell consumes from standard input only what it has used, by splice(2)
//   into /dev/null, which copies nothing, or, with no descriptor left for
//   /dev/null, into the private pipe, drained at once.  splice takes
//   exactly the bytes asked for even from a packet pipe (pipe2 with
//   O_DIRECT), where a read would throw away the rest of the packet; the
//   reader's end does not show that the pipe is one.
// - A stream socket: peeked the same way, with recv(MSG_PEEK), and
//   consumed by a receive of the bytes used.
// - A terminal: a read returns at most one line in canonical mode, so the
//   buffer never holds a byte of the next line.  A command may leave the
//   terminal non-canonical, where a read returns whatever was typed or
//   pasted: then it is read a byte at a time.
// - A socket that keeps message boundaries (datagram, seqpacket): each
//   message is received whole, and a device that refuses a one-byte read
//   (a record device such as /dev/kmsg) is read a record at a time.  A
//   part of a message cannot be given back, nor left for a command, so
//   the stream keeps what it received and reads it after the command: the
//   command's input begins at the first message the shell has not taken.
// - Anything else (a character device, a regular file that cannot be
//   sought): one byte per read.
//
// For the first three the input's position is moved to the first byte
// not used before each command and, where the prompt's write can wait or
// end the program (see Can_Stop_Writer), before each prompt too, at the
// cost of a system call per line: an end by a signal's default action,
// which nothing can hand over, then finds the input after the last line
// read, or at most that line behind when the signal lands between the
// read and the next prompt.  A file is read on from the end of what the
// stream was given; from a pipe or socket what was used is consumed at
// the next refill.
//
// A read that fails with EAGAIN because a command left the descriptor
// non-blocking clears O_NONBLOCK and reads again; every other failure is
// the stream's error.
#include "shared_input.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "../base/errors.hpp"
#include "../base/memory.hpp"

namespace {

enum class Kind { Seekable, Pipe, Stream_Socket, Terminal, Messages, Records, Bytewise };

const size_t Block_Size = 64 * 1024;

// A message longer than the stream's buffer, received whole, and the part
// of it that the stream has not had yet.
struct Kept_Message {
    char* data = nullptr;
    size_t capacity = 0, start = 0, end = 0;
};

struct Shared {
    FILE* stream = nullptr;
    int descriptor = 0;
    Kind kind = Kind::Bytewise;
    // A pipe or socket: the bytes peeked and not yet consumed, by which the
    // end of what the stream was given lies past the input's position.
    size_t peeked = 0;
    // A file: the offset of the end of what the stream was given (-1:
    // wherever a command left the input, found at the next read), and the
    // offset that the input is known to be at (-1: not known).
    off_t end = -1, position = -1;
    int private_read = -1, private_write = -1;  // the private pipe
    int null_device = -1;  // where the consumed bytes go; -1: the private pipe
    // Something to do before each prompt: a terminal's end of file to
    // forget, or the input's position to catch up.
    bool at_prompt = false;
    Kept_Message kept;
};

Shared shared;
char block[Block_Size];
char scratch[Block_Size];

int Socket_Type(int descriptor) {
    int type;
    socklen_t length = sizeof type;
    return getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &length) == 0 ? type : -1;
}

// What isatty answers, by the call that it makes: one import fewer for
// the dynamic linker to bind at every start.
bool Is_Terminal(int descriptor) {
    struct termios mode;
    return tcgetattr(descriptor, &mode) == 0;
}

Kind Kind_Of(int descriptor) {
    struct stat status;
    if (Is_Terminal(descriptor)) return Kind::Terminal;
    if (fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode)) return Kind::Pipe;
    if (lseek(descriptor, 0, SEEK_CUR) != -1) return Kind::Seekable;
    int type = Socket_Type(descriptor);
    if (type == SOCK_STREAM) return Kind::Stream_Socket;
    if (type != -1) return Kind::Messages;
    return Kind::Bytewise;
}

// Whether a write to Descriptor can wait (a pipe, a socket, a terminal)
// or end the program by a signal (those, and a file under a size limit).
// To a file or a device that is no terminal (/dev/null) a write fails at
// worst, which the report hands over as any other error does.
bool Can_Stop_Writer(int descriptor) {
    struct stat status;
    struct rlimit limit;
    if (Is_Terminal(descriptor) || fstat(descriptor, &status) != 0) return true;
    if (S_ISCHR(status.st_mode)) return false;
    if (!S_ISREG(status.st_mode)) return true;
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

// True when it cleared O_NONBLOCK, which a command may have left set.
bool Cleared_Non_Blocking(int descriptor) {
    int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || (flags & O_NONBLOCK) == 0) return false;
    return fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Runs Call until it does not fail for a descriptor left non-blocking.
template <typename Call>
ssize_t Blocking(Call call) {
    for (;;) {
        ssize_t result = call();
        if (result != -1 || errno != EAGAIN || !Cleared_Non_Blocking(shared.descriptor))
            return result;
    }
}

// Reads out of the private pipe exactly Count bytes that were put there.
bool Drain_Private_Pipe(char* buffer, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t part = read(shared.private_read, buffer + got, count - got);
        if (part <= 0) return false;
        got += static_cast<size_t>(part);
    }
    return true;
}

// Consumes up to Count bytes of the pipe that the shell has used: into
// /dev/null, or where that is refused into the private pipe, which is
// empty between reads and is emptied again at once.
ssize_t Consume_Pipe(size_t count) {
    if (shared.null_device != -1) {
        ssize_t done = splice(shared.descriptor, nullptr, shared.null_device, nullptr, count, 0);
        if (done != -1 || errno != EINVAL) return done;
        close(shared.null_device);
        shared.null_device = -1;
    }
    ssize_t done = splice(shared.descriptor, nullptr, shared.private_write, nullptr, count, 0);
    if (done > 0 && !Drain_Private_Pipe(scratch, static_cast<size_t>(done))) return -1;
    return done;
}

// Consumes up to Count bytes that the input still holds and the shell has
// used, and answers how many it consumed.
size_t Consume(size_t count) {
    size_t done = 0;
    while (done < count) {
        size_t part = count - done < Block_Size ? count - done : Block_Size;
        ssize_t got = shared.kind == Kind::Pipe ? Consume_Pipe(part)
                                                : recv(shared.descriptor, scratch, part, 0);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

// Whether the input's position is already at the first byte of the
// stream's buffer that is still Unused (or nothing was read since the last
// command).
bool In_Step(size_t unused) {
    if (shared.kind == Kind::Seekable)
        return shared.end == -1 || shared.position == shared.end - static_cast<off_t>(unused);
    return shared.peeked <= unused;
}

// Moves the input's position to the first byte of the stream's buffer that
// is still Unused, and answers whether it did.  A file is set to that byte
// by its offset, which a second try finds done.  What a pipe or socket
// still holds of the used bytes is counted before they are consumed: a
// fault's report landing meanwhile then leaves them there rather than
// consuming them twice.  System calls alone, so that the fault path may
// call it.
bool Catch_Up_To(size_t unused) {
    if (In_Step(unused)) return true;
    if (shared.kind == Kind::Seekable) {
        off_t target = shared.end - static_cast<off_t>(unused);
        if (lseek(shared.descriptor, target, SEEK_SET) == -1) return false;
        shared.position = target;
        return true;
    }
    size_t was = shared.peeked;
    shared.peeked = unused;
    size_t done = Consume(was - unused);
    shared.peeked = was - done;
    return shared.peeked == unused;
}

// The same with the fault signals waiting: where a move can span more than
// a line (at a refill, at a hand-over), a fault's report must not find the
// position and the counts out of step.  Nothing is blocked where nothing
// moves, which spares a read of one byte two system calls; the frame that
// the signal sets need, with its stack guard, is paid only then.
[[gnu::noinline]] bool Catch_Up_Blocking_Faults(size_t unused) {
    static const int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    sigset_t faults, before;
    sigemptyset(&faults);
    for (int fault : fault_signals) sigaddset(&faults, fault);
    sigprocmask(SIG_BLOCK, &faults, &before);
    bool done = Catch_Up_To(unused);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return done;
}

bool Catch_Up_Guarded(size_t unused) {
    return In_Step(unused) || Catch_Up_Blocking_Faults(unused);
}

// The private pipe and /dev/null, made at the first read from a pipe, so
// that a run that never reads pays nothing for them.
bool Ready_To_Peek() {
    if (shared.private_read != -1) return true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    shared.private_read = ends[0];
    shared.private_write = ends[1];
    shared.null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    return true;
}

// Peeks into the pipe: a copy of what it holds from the first byte not
// yet consumed.
ssize_t Peek_Pipe(char* buffer, size_t size) {
    if (!Ready_To_Peek()) {
        errno = EINVAL;
        return -1;
    }
    ssize_t copied = Blocking([=] { return tee(shared.descriptor, shared.private_write, size, 0); });
    if (copied > 0 && !Drain_Private_Pipe(buffer, static_cast<size_t>(copied))) return -1;
    return copied;
}

ssize_t Peek_Socket(char* buffer, size_t size) {
    return Blocking([=] { return recv(shared.descriptor, buffer, size, MSG_PEEK); });
}

// Hands out the next part of the kept message.
ssize_t Hand_Out_Kept(char* buffer, size_t size) {
    Kept_Message& kept = shared.kept;
    size_t part = kept.end - kept.start < size ? kept.end - kept.start : size;
    memcpy(buffer, kept.data + kept.start, part);
    kept.start += part;
    return static_cast<ssize_t>(part);
}

// Receives the next message whole: straight into the stream's buffer when
// it fits (asked first with a peek that answers the message's length),
// else into the kept block, which grows to fit it.  An empty message reads
// as the end of input, as a read of nothing does everywhere.
ssize_t Receive_Message(char* buffer, size_t size) {
    Kept_Message& kept = shared.kept;
    if (kept.start < kept.end) return Hand_Out_Kept(buffer, size);
    ssize_t length = Blocking([] {
        return recv(shared.descriptor, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    });
    if (length <= 0) return length;
    if (static_cast<size_t>(length) <= size)
        return Blocking([=] { return recv(shared.descriptor, buffer, size, 0); });
    if (kept.capacity < static_cast<size_t>(length)) {
        kept.data = static_cast<char*>(Reallocate(kept.data, static_cast<size_t>(length)));
        kept.capacity = static_cast<size_t>(length);
    }
    ssize_t got = Blocking([] {
        return recv(shared.descriptor, shared.kept.data, shared.kept.capacity, 0);
    });
    if (got <= 0) return got;
    kept.start = 0;
    kept.end = static_cast<size_t>(got);
    return Hand_Out_Kept(buffer, size);
}

ssize_t Read_Descriptor(char* buffer, size_t size) {
    return Blocking([=] { return read(shared.descriptor, buffer, size); });
}

// Reads on from the end of what the stream was given, where the position
// was set back before a prompt, and from where a command left it after a
// hand-over.
ssize_t Read_File(char* buffer, size_t size) {
    if (shared.end == -1) {
        shared.end = lseek(shared.descriptor, 0, SEEK_CUR);
        if (shared.end == -1) return -1;
    }
    shared.position = -1;  // until the read is counted
    ssize_t got = Read_Descriptor(buffer, size);
    if (got > 0) shared.end += got;
    if (got >= 0) shared.position = shared.end;
    return got;
}

// A line per read in canonical mode; else a byte, which is all that may be
// taken without taking what a later command should read.
ssize_t Read_Terminal(char* buffer, size_t size) {
    struct termios mode;
    bool canonical = tcgetattr(shared.descriptor, &mode) != 0 || (mode.c_lflag & ICANON) != 0;
    return Read_Descriptor(buffer, canonical ? size : 1);
}

// One read of the kind the input is: -1 with EINVAL where the input
// refuses it, and then the kind after it is tried.
ssize_t Read_As(Kind kind, char* buffer, size_t size) {
    switch (kind) {
        case Kind::Seekable: return Read_File(buffer, size);
        case Kind::Pipe: return Peek_Pipe(buffer, size);
        case Kind::Stream_Socket: return Peek_Socket(buffer, size);
        case Kind::Terminal: return Read_Terminal(buffer, size);
        case Kind::Messages: return Receive_Message(buffer, size);
        case Kind::Records: return Read_Descriptor(buffer, size);
        case Kind::Bytewise: return Read_Descriptor(buffer, 1);
    }
    return Read_Descriptor(buffer, 1);
}

// What to try where an input refuses its kind's read: a pipe that cannot
// be peeked (no descriptors left for the private pipe, a kernel whose
// tee refuses it) and a socket that refuses the peek are read a byte at a
// time, and so is a device until it refuses a one-byte read.
Kind Fallback_Of(Kind kind) {
    return kind == Kind::Bytewise ? Kind::Records : Kind::Bytewise;
}

bool Has_Fallback(Kind kind) {
    return kind == Kind::Pipe || kind == Kind::Stream_Socket || kind == Kind::Bytewise;
}

// The stream's read, called with its buffer empty: what the block before
// peeked is consumed first, and a file set back is set on past it, so that
// the input's position is at the first byte that the stream has not had.
ssize_t Read(void*, char* buffer, size_t size) {
    if (!Catch_Up_Guarded(0)) return -1;
    for (;;) {
        ssize_t got = Read_As(shared.kind, buffer, size);
        if (got == -1 && errno == EINVAL && Has_Fallback(shared.kind)) {
            shared.kind = Fallback_Of(shared.kind);
            continue;
        }
        if (got > 0 && (shared.kind == Kind::Pipe || shared.kind == Kind::Stream_Socket))
            shared.peeked = static_cast<size_t>(got);
        return got;
    }
}

// What the stream's buffer holds that the text layer has not taken.  The
// reader never pushes a character back, so the buffer is all there is.
size_t Unused(FILE* stream) {
    return static_cast<size_t>(stream->_IO_read_end - stream->_IO_read_ptr);
}

bool Gives_Back(Kind kind) {
    return kind == Kind::Seekable || kind == Kind::Pipe || kind == Kind::Stream_Socket;
}

// Forgets the stream's end of input and error, by the flags that glibc's
// clearerr_unlocked clears.
void Clear_End_Of_Input(FILE* stream) { stream->_flags &= ~(_IO_EOF_SEEN | _IO_ERR_SEEN); }

}  // namespace

FILE* Share_Input(FILE*, int descriptor) {
    cookie_io_functions_t functions = {Read, nullptr, nullptr, nullptr};
    FILE* stream = fopencookie(nullptr, "r", functions);
    if (stream == nullptr) Heap_Exhausted();
    setvbuf(stream, block, _IOFBF, Block_Size);
    shared.stream = stream;
    shared.descriptor = descriptor;
    shared.kind = Kind_Of(descriptor);
    shared.at_prompt = shared.kind == Kind::Terminal ||
                       (Gives_Back(shared.kind) && Can_Stop_Writer(1));
    return stream;
}

// The end of input that the stream saw (glibc keeps it until cleared) is
// forgotten first: the next read asks the input again, which a file grown
// meanwhile or a terminal answers with more.  System calls and the
// stream's own fields alone, so that the fault path may call it: the
// buffer is emptied by moving its end, as __fpurge would.
void Hand_Over_Input(FILE* stream) {
    if (stream == nullptr || stream != shared.stream) return;
    Clear_End_Of_Input(stream);
    if (!Gives_Back(shared.kind) || !Catch_Up_Guarded(Unused(stream))) return;
    shared.peeked = 0;
    shared.end = shared.position = -1;
    stream->_IO_read_end = stream->_IO_read_ptr;
}

// Not for a regular file that cannot be sought (a FUSE file system's
// non-seekable files), read a byte at a time.
bool Can_Give_Back_Input(FILE* stream) {
    return stream != nullptr && stream == shared.stream && Gives_Back(shared.kind);
}

// A terminal's end of file ends only the line it ended: it is forgotten
// before the next prompt as it is before a command.
void Catch_Up_Input(FILE* stream) {
    if (!shared.at_prompt || stream != shared.stream) return;
    if (shared.kind == Kind::Terminal)
        Clear_End_Of_Input(stream);
    else
        Catch_Up_To(Unused(stream));
}
