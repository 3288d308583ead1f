"""Advance widths and vertical metrics of a TrueType font, read with the standard library, so the
generator can centre an icon and a label together and put caps on the optical middle of a button."""
import struct


class FontMetrics:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.tables = self._tables()
        self.units = struct.unpack(">H", self._table("head")[18:20])[0]
        hhea = self._table("hhea")
        self.ascender, self.descender = struct.unpack(">hh", hhea[4:8])
        metrics_count = struct.unpack(">H", hhea[34:36])[0]
        hmtx = self._table("hmtx")
        self.advances = [struct.unpack(">H", hmtx[i * 4:i * 4 + 2])[0] for i in range(metrics_count)]
        os2 = self._table("OS/2")
        self.cap_height = struct.unpack(">h", os2[88:90])[0] if len(os2) >= 90 else int(self.ascender * 0.7)
        self.cmap = self._cmap()

    def _tables(self):
        count = struct.unpack(">H", self.data[4:6])[0]
        out = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack(">4sIII", self.data[12 + i * 16:28 + i * 16])
            out[tag.decode("latin-1")] = (offset, length)
        return out

    def _table(self, tag):
        offset, length = self.tables[tag]
        return self.data[offset:offset + length]

    def _cmap(self):
        """The format 4 (Unicode BMP) subtable: code point to glyph index."""
        cmap = self._table("cmap")
        count = struct.unpack(">H", cmap[2:4])[0]
        for i in range(count):
            platform, encoding, offset = struct.unpack(">HHI", cmap[4 + i * 8:12 + i * 8])
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
                return self._format4(cmap, offset)
        raise ValueError("the font has no Unicode BMP character map")

    @staticmethod
    def _format4(cmap, at):
        segments = struct.unpack(">H", cmap[at + 6:at + 8])[0] // 2
        ends_at = at + 14
        starts_at = ends_at + segments * 2 + 2
        deltas_at = starts_at + segments * 2
        ranges_at = deltas_at + segments * 2
        table = {}
        for s in range(segments):
            end, = struct.unpack(">H", cmap[ends_at + s * 2:ends_at + s * 2 + 2])
            start, = struct.unpack(">H", cmap[starts_at + s * 2:starts_at + s * 2 + 2])
            delta, = struct.unpack(">h", cmap[deltas_at + s * 2:deltas_at + s * 2 + 2])
            range_offset, = struct.unpack(">H", cmap[ranges_at + s * 2:ranges_at + s * 2 + 2])
            for code in range(start, min(end, 0xFFFE) + 1):
                if range_offset == 0:
                    glyph = (code + delta) & 0xFFFF
                else:
                    where = ranges_at + s * 2 + range_offset + (code - start) * 2
                    glyph, = struct.unpack(">H", cmap[where:where + 2])
                    if glyph:
                        glyph = (glyph + delta) & 0xFFFF
                table[code] = glyph
        return table

    def advance(self, char):
        glyph = self.cmap.get(ord(char), 0)
        return self.advances[min(glyph, len(self.advances) - 1)]

    def width(self, text, size):
        """Width of one line at a font size (pixels of the em), without kerning."""
        return sum(self.advance(c) for c in text) * size / self.units

    def caps_offset(self, size):
        """The vertical move that puts a middle-aligned line of capitals on the middle of its box:
        the layout centres ascender to descender, the eye sees baseline to cap height."""
        box_middle = (self.ascender + self.descender) / 2   # above the baseline (descender < 0)
        return (box_middle - self.cap_height / 2) * size / self.units
