// Standard input shared with the commands, on glibc.
//
// The text layer reads standard input through a stream of its own
// (fopencookie) over descriptor 0, so that every read of the descriptor
// passes through here.  What the stream may hold depends on the input:
//
// - Seekable input (a regular file, a block device): large blocks.  Before
//   a command the descriptor is set back by the bytes still unread in the
//   stream's buffer, and the buffer is emptied.
// - A pipe or FIFO: what is read from it cannot be given back, so the
//   stream looks ahead without consuming.  tee(2) copies what the pipe
//   holds into a private pipe, the stream reads it from there, and the
//   shell consumes from standard input only what it has used: at the next
//   refill (the whole block is used by then), and before a command (up to
//   the first byte unread), by splice(2) into /dev/null, which copies
//   nothing.  splice takes exactly the bytes asked for even from a packet
//   pipe (pipe2 with O_DIRECT), where a read would throw away the rest of
//   the packet; the reader's end does not show that the pipe is one.
// - A terminal: a read returns at most one line, so the buffer never holds
//   a byte of the next line.
// - A socket that keeps message boundaries (datagram, seqpacket): each
//   message is received whole, and a device that refuses a one-byte read
//   (a record device such as /dev/kmsg) is read a record at a time.  A
//   part of a message cannot be given back, nor left for a command, so
//   the stream keeps what it received and reads it after the command: the
//   command's input begins at the first message the shell has not taken.
// - Anything else (a stream socket, a character device): one byte per read.
//
// A read that fails with EAGAIN because a command left the descriptor
// non-blocking clears O_NONBLOCK and reads again; every other failure is
// the stream's error.
#include "shared_input.hpp"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../base/errors.hpp"
#include "../base/memory.hpp"

namespace {

enum class Kind { Seekable, Pipe, Terminal, Messages, Records, Bytewise };

const size_t Block_Size = 64 * 1024;

// A message longer than the stream's buffer, received whole, and the part
// of it that the stream has not had yet.
struct Held_Message {
    char* data = nullptr;
    size_t capacity = 0, start = 0, end = 0;
};

struct Shared {
    FILE* stream = nullptr;
    int descriptor = 0;
    Kind kind = Kind::Bytewise;
    size_t teed = 0;  // bytes of the pipe copied out but not yet consumed
    int ahead_read = -1, ahead_write = -1;  // the private pipe
    int null_device = -1;  // where the consumed bytes go; -1: read them
    Held_Message held;
};

Shared shared;
char block[Block_Size];
char scratch[Block_Size];

bool Keeps_Message_Boundaries(int descriptor) {
    int type;
    socklen_t length = sizeof type;
    return getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &length) == 0 &&
           type != SOCK_STREAM;
}

Kind Kind_Of(int descriptor) {
    struct stat status;
    if (isatty(descriptor)) return Kind::Terminal;
    if (fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode)) return Kind::Pipe;
    if (lseek(descriptor, 0, SEEK_CUR) != -1) return Kind::Seekable;
    if (Keeps_Message_Boundaries(descriptor)) return Kind::Messages;
    return Kind::Bytewise;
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

// Consumes Count bytes that the pipe still holds and the shell has used.
// Where splice is refused (no /dev/null, or one that cannot take it) the
// bytes are read into a scratch block instead.  System calls alone, so
// that the fault path may call it.
bool Consume(size_t count) {
    while (count > 0) {
        size_t part = count < Block_Size ? count : Block_Size;
        ssize_t done = -1;
        if (shared.null_device != -1) {
            done = splice(shared.descriptor, nullptr, shared.null_device, nullptr, part, 0);
            if (done == -1 && errno == EINVAL) shared.null_device = -1;
        }
        if (shared.null_device == -1) done = read(shared.descriptor, scratch, part);
        if (done <= 0) return false;
        count -= static_cast<size_t>(done);
    }
    return true;
}

// The private pipe and /dev/null, made at the first read from a pipe, so
// that a run that never reads pays nothing for them.
bool Ready_To_Look_Ahead() {
    if (shared.ahead_read != -1) return true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    shared.ahead_read = ends[0];
    shared.ahead_write = ends[1];
    shared.null_device = open("/dev/null", O_WRONLY | O_CLOEXEC);
    return true;
}

// Reads ahead from the pipe: the block used before is consumed first, so
// that the copy begins with the first byte not yet seen.
ssize_t Look_Ahead(char* buffer, size_t size) {
    if (!Consume(shared.teed)) return -1;
    shared.teed = 0;
    ssize_t copied = Blocking([=] {
        return tee(shared.descriptor, shared.ahead_write, size, 0);
    });
    if (copied <= 0) return copied;
    size_t got = 0;
    while (got < static_cast<size_t>(copied)) {
        ssize_t part = read(shared.ahead_read, buffer + got, static_cast<size_t>(copied) - got);
        if (part <= 0) return -1;
        got += static_cast<size_t>(part);
    }
    shared.teed = got;
    return copied;
}

// Hands out the next part of the held message.
ssize_t Hand_Out_Held(char* buffer, size_t size) {
    Held_Message& held = shared.held;
    size_t part = held.end - held.start < size ? held.end - held.start : size;
    memcpy(buffer, held.data + held.start, part);
    held.start += part;
    return static_cast<ssize_t>(part);
}

// Receives the next message whole: straight into the stream's buffer when
// it fits (asked first with a peek that answers the message's length),
// else into the held block, which grows to fit it.  An empty message reads
// as the end of input, as a read of nothing does everywhere.
ssize_t Receive_Message(char* buffer, size_t size) {
    Held_Message& held = shared.held;
    if (held.start < held.end) return Hand_Out_Held(buffer, size);
    ssize_t length = Blocking([] {
        return recv(shared.descriptor, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    });
    if (length <= 0) return length;
    if (static_cast<size_t>(length) <= size)
        return Blocking([=] { return recv(shared.descriptor, buffer, size, 0); });
    if (held.capacity < static_cast<size_t>(length)) {
        held.data = static_cast<char*>(Reallocate(held.data, static_cast<size_t>(length)));
        held.capacity = static_cast<size_t>(length);
    }
    ssize_t got = Blocking([] {
        return recv(shared.descriptor, shared.held.data, shared.held.capacity, 0);
    });
    if (got <= 0) return got;
    held.start = 0;
    held.end = static_cast<size_t>(got);
    return Hand_Out_Held(buffer, size);
}

// The stream's read: a pipe that cannot be looked into (no descriptors
// left for the private pipe, or a kernel whose tee refuses it) is read a
// byte at a time, and so is a device until it refuses a one-byte read.
ssize_t Read(void*, char* buffer, size_t size) {
    if (shared.kind == Kind::Pipe && !Ready_To_Look_Ahead()) shared.kind = Kind::Bytewise;
    if (shared.kind == Kind::Pipe) {
        ssize_t got = Look_Ahead(buffer, size);
        if (got != -1 || errno != EINVAL) return got;
        shared.kind = Kind::Bytewise;
    }
    if (shared.kind == Kind::Messages) return Receive_Message(buffer, size);
    if (shared.kind == Kind::Bytewise) {
        ssize_t got = Blocking([=] { return read(shared.descriptor, buffer, 1); });
        if (got != -1 || errno != EINVAL) return got;
        shared.kind = Kind::Records;
    }
    return Blocking([=] { return read(shared.descriptor, buffer, size); });
}

// What the stream's buffer holds that the text layer has not taken.  The
// reader never pushes a character back, so the buffer is all there is.
size_t Unread(FILE* stream) {
    return static_cast<size_t>(stream->_IO_read_end - stream->_IO_read_ptr);
}

}  // namespace

FILE* Share_Input(FILE*, int descriptor) {
    cookie_io_functions_t functions = {Read, nullptr, nullptr, nullptr};
    FILE* stream = fopencookie(nullptr, "r", functions);
    if (stream == nullptr) Heap_Exhausted();
    setvbuf(stream, block, _IOFBF, Block_Size);
    shared.stream = stream;
    shared.descriptor = descriptor;
    shared.kind = Kind_Of(descriptor);
    return stream;
}

// The end of input that the stream saw (glibc keeps it until cleared) is
// forgotten first: the next read asks the input again, which a file grown
// meanwhile or a terminal answers with more.  System calls and the
// stream's own fields alone, so that the fault path may call it: the
// buffer is emptied by moving its end, as __fpurge would.
void Hand_Over_Input(FILE* stream) {
    if (stream == nullptr || stream != shared.stream) return;
    clearerr_unlocked(stream);
    size_t unread = Unread(stream);
    if (shared.kind == Kind::Pipe) {
        if (!Consume(shared.teed - unread)) return;
        shared.teed = 0;
    } else if (shared.kind == Kind::Seekable) {
        if (unread == 0 || lseek(shared.descriptor, -static_cast<off_t>(unread), SEEK_CUR) == -1)
            return;
    } else {
        return;
    }
    stream->_IO_read_end = stream->_IO_read_ptr;
}
