// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_TEXTSPOOL_H
#define KELVANE_GENERATOR_EMIT_TEXTSPOOL_H

#include "generator/emit/TemporaryFile.h"
#include "generator/emit/TextBuffer.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>

// Text put aside to be written later. It goes to an anonymous temporary
// file, so that megabytes of it do not stand in the process's memory while
// the rest of the run builds. Where no temporary file can be made, or once
// writing to it fails, the text is kept in the blocks a CTextBuffer passes
// on (never as one string that copies itself each time it doubles).
// One thread may write into the sink while another passes the text on:
// once passOn has caught up, what the sink receives goes straight to the
// buffer it was given, and nothing more is put aside.
class CTextSpool : private std::streambuf {
public:
    enum Store { TemporaryFile, Memory };

    explicit CTextSpool(Store store = TemporaryFile) : stream_(this)
    {
        if (store == TemporaryFile)
            file_.reset(openPrivateTemporaryFile());
    }
    CTextSpool(const CTextSpool&) = delete;
    CTextSpool& operator=(const CTextSpool&) = delete;

    // The sink to give the buffer that writes the text.
    std::ostream& sink() { return stream_; }
    // Everything the sink received, in order. Throws std::runtime_error when
    // the temporary file does not give back what went in.
    void writeTo(CTextBuffer& out)
    {
        for (std::string_view piece = nextPiece(); !piece.empty(); piece = nextPiece())
            out.append(piece);
    }
    // Puts into out what the sink received so far; then, unless the writer
    // ended meanwhile, has whatever the sink receives from now on go straight
    // to out. True when the writer had ended: all its text is in out. The
    // writer must not write to out itself; from here on only its sink does.
    bool passOn(CTextBuffer& out)
    {
        for (;;) {
            std::string_view piece;
            {
                std::lock_guard<std::mutex> hold(lock_);
                piece = takePiece();
                if (piece.empty()) {
                    if (!ended_)
                        target_ = &out;
                    std::string().swap(piece_); // nothing more is read back
                    return ended_;
                }
            }
            out.append(piece);
        }
    }
    // Says that the writer wrote its last (its buffer flushed). True when its
    // text went straight on (passOn had caught up): the writer's thread then
    // carries on with what follows the text.
    bool end()
    {
        std::lock_guard<std::mutex> hold(lock_);
        ended_ = true;
        return target_ != nullptr;
    }

private:
    static constexpr std::size_t BlockSize = 64 * 1024;
    // The most a read of the file gives back at once: the room stays with
    // the spool while its text is passed on, beside the other writers'. The
    // passing on is the end of the largest file's writing, one spool after
    // the other: smaller reads cost that end more calls than memory saved.
    static constexpr std::size_t ReadSize = 32 * 1024;

    struct FileClose {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string_view nextPiece()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return takePiece();
    }

    // The next bytes not yet given back, at most a block (the file's first,
    // then the kept blocks); empty when none. Called under lock_; the piece
    // stays valid until the next call.
    std::string_view takePiece()
    {
        if (readBytes_ < fileBytes_)
            return readFromFile();
        if (blocks_.empty())
            return std::string_view();
        piece_ = std::move(blocks_.front());
        blocks_.pop_front();
        return piece_;
    }

    std::string_view readFromFile()
    {
        std::FILE* file = file_.get();
        // A read after a write on one stream must first place it.
        if (std::fseek(file, static_cast<long>(readBytes_), SEEK_SET) != 0)
            throw std::runtime_error("cannot read back the temporary file");
        lastWasRead_ = true;
        const std::size_t left = fileBytes_ - readBytes_;
        piece_.resize(left < ReadSize ? left : ReadSize);
        if (std::fread(&piece_[0], 1, piece_.size(), file) != piece_.size())
            throw std::runtime_error("cannot read back the temporary file");
        readBytes_ += piece_.size();
        return piece_;
    }

    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        auto count = static_cast<std::size_t>(size);
        std::unique_lock<std::mutex> hold(lock_);
        if (target_ != nullptr) {
            hold.unlock();
            target_->append(std::string_view(text, count));
            return size;
        }
        if (file_ && blocks_.empty() && placedForWriting()) {
            const std::size_t written = std::fwrite(text, 1, count, file_.get());
            fileBytes_ += written;
            text += written;
            count -= written;
        }
        if (count > 0)
            blocks_.emplace_back(text, count);
        return size;
    }
    // A write after a read on one stream must first place it.
    bool placedForWriting()
    {
        if (!lastWasRead_)
            return true;
        lastWasRead_ = false;
        return std::fseek(file_.get(), 0, SEEK_END) == 0;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char one = traits_type::to_char_type(c);
            xsputn(&one, 1);
        }
        return traits_type::not_eof(c);
    }

    std::mutex lock_; // between the writer and the thread that passes the text on
    std::unique_ptr<std::FILE, FileClose> file_;
    std::size_t fileBytes_ = 0;  // the text's first bytes, in the file
    std::size_t readBytes_ = 0;  // of which given back
    bool lastWasRead_ = false;   // the stream's last use was a read
    std::deque<std::string> blocks_; // the rest, not yet given back
    std::string piece_;              // the last given back
    CTextBuffer* target_ = nullptr;  // where the sink's text goes once passed on
    bool ended_ = false;
    std::ostream stream_;
};

#endif
