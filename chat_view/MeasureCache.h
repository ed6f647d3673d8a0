#pragma once

#include "platform/DeviceContext.h"
#include "platform/Types.h"
#include "toolkit/RawArray.h"

#include <QFont>
#include <QStringView>

#include <cstdint>

class TStringList;

// Remembers the size of each message's measured text rectangle, so that a layout pass measures
// only the messages that are new since the last one. What it remembers holds for one list
// content, font and width: appending keeps it, anything else that can change a measurement
// (a cleared or rewritten list, another font, width or device pixel ratio) forgets it all.
class MeasureCache
{
public:
    // Starts a layout pass over list, measured with the font selected into dc at width.
    void BeginPass(const TStringList& list, HDC dc, int width, qreal devicePixelRatio);

    // The same as DrawTextW(dc, text, R, format) with DT_CALCRECT in format, from the cache where
    // message index was measured before. Messages are measured in order within a pass.
    void Measure(int index, HDC dc, QStringView text, RECT& R, UINT format);

    // Makes room for count messages, so that a pass over them allocates nothing.
    void Reserve(std::size_t count) { FSizes.reserveMore(count > FSizes.size() ? count - FSizes.size() : 0); }

    std::size_t size() const { return FSizes.size(); }

private:
    static constexpr std::uint32_t kNotKept = 0xFFFFFFFF;

    RawArray<std::uint32_t> FSizes; // width in the high half, height in the low half
    std::uint64_t FRewriteCount = ~std::uint64_t(0);
    QFont FFont;
    int FWidth = -1;
    qreal FDevicePixelRatio = 0;
};
