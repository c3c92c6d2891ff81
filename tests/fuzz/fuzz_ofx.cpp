// OFX statements as they come from banks: any bytes must read or be refused
// with a line number, never crash.
#include "ofx/OfxReader.h"
#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const OfxStatement s = OfxReader::read(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (!s.ok() && s.error.isEmpty()) __builtin_trap(); // a refusal always says why
    for (const OfxTransaction &t : s.transactions) (void)t.memo.size();
    return 0;
}
