/*
 * Accumulates encoded lines in blocks of about a mebibyte and streams them out in order.
 */
#include "TicketLog.h"

#include "TicketFile.h"

namespace {
constexpr qsizetype BlockSize = 1024 * 1024;
}

void TicketLog::append(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    const QByteArray bytes = TicketFile::encode(lines);
    // A batch that would overflow the last block starts a new one; a batch larger than BlockSize
    // gets a block of its own size.
    if (blocks_.empty() || blocks_.back().size() + bytes.size() > BlockSize) {
        blocks_.emplace_back();
        blocks_.back().reserve(qMax(BlockSize, bytes.size()));
    }
    blocks_.back().append(bytes);
    lines_ += lines.size();
    bytes_ += bytes.size();
}

void TicketLog::clear()
{
    blocks_.clear();
    lines_ = 0;
    bytes_ = 0;
}

bool TicketLog::writeTo(QIODevice& device) const
{
    for (const QByteArray& block : blocks_) {
        if (device.write(block) != block.size())
            return false;
    }
    return true;
}
