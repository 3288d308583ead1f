"""PNG reading and chunk tidying, and the convex outline of an image's opaque pixels."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    i = 8
    while i < len(data):
        (length,) = struct.unpack(">I", data[i:i + 4])
        yield data[i + 4:i + 8], data[i + 8:i + 8 + length]
        i += 12 + length


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def tidy(data):
    """Drops the background-colour chunk and marks the image as sRGB (perceptual intent)."""
    out = [SIGNATURE]
    for kind, body in _chunks(data):
        if kind == b"bKGD":
            continue
        out.append(_chunk(kind, body))
        if kind == b"IHDR":
            out.append(_chunk(b"sRGB", b"\x00"))
    return b"".join(out)


def read_rgba(data):
    """Decodes an 8-bit RGBA, non-interlaced PNG into (width, height, rows of bytes)."""
    ihdr = None
    idat = []
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour != 6 or interlace:
        raise ValueError("expected an 8-bit RGBA PNG")
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 0xFF
        elif kind == 2:
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, rows


def alpha_rows(rows):
    return [row[3::4] for row in rows]


def size_of(data):
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            return struct.unpack(">II", body[:8])


# ---- outlines -----------------------------------------------------------------------------


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def convex_hull(points):
    """Monotone chain; counter-clockwise in a y-up frame, without collinear points."""
    p = sorted(set(points))
    if len(p) < 3:
        return p
    lower, upper = [], []
    for q in p:
        while len(lower) >= 2 and _cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(p):
        while len(upper) >= 2 and _cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


def opaque_hull(alpha, threshold=128):
    """Hull of the pixel squares whose alpha reaches the threshold, in pixel coordinates with
    y pointing down."""
    pts_ = []
    for y, row in enumerate(alpha):
        xs = [x for x, a in enumerate(row) if a >= threshold]
        if xs:
            x0, x1 = xs[0], xs[-1] + 1
            pts_ += [(x0, y), (x0, y + 1), (x1, y), (x1, y + 1)]
    return convex_hull(pts_)


def _area(poly):
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % len(poly)][1] - poly[(i + 1) % len(poly)][0] * poly[i][1]
                     for i in range(len(poly)))


def enclosing_polygon(hull, max_points):
    """Reduces a convex polygon to at most max_points vertices that still enclose it, each step
    removing the edge whose neighbours, extended until they meet, add the least area."""
    poly = [tuple(map(float, p)) for p in hull]
    if _area(poly) < 0:
        poly.reverse()
    while len(poly) > max_points:
        n = len(poly)
        best = None
        for i in range(n):
            a, b, c, d = poly[i - 1], poly[i], poly[(i + 1) % n], poly[(i + 2) % n]
            # Line a->b extended beyond b meets line d->c extended beyond c at x.
            r = (b[0] - a[0], b[1] - a[1])
            s = (c[0] - d[0], c[1] - d[1])
            den = r[0] * s[1] - r[1] * s[0]
            if abs(den) < 1e-12:
                continue
            qp = (d[0] - b[0], d[1] - b[1])
            t = (qp[0] * s[1] - qp[1] * s[0]) / den
            u = (qp[0] * r[1] - qp[1] * r[0]) / den
            if t <= 0 or u <= 0:
                continue
            x = (b[0] + t * r[0], b[1] + t * r[1])
            added = abs(_cross(b, x, c)) / 2
            if best is None or added < best[0]:
                best = (added, i, x)
        if best is None:
            raise ValueError("cannot reduce the outline")
        _, i, x = best
        j = (i + 1) % n
        poly[i] = x
        del poly[j]
    return poly


def inside_convex(poly, p, eps=1e-6):
    n = len(poly)
    sign = 1 if _area(poly) > 0 else -1
    return all(sign * _cross(poly[i], poly[(i + 1) % n], p) >= -eps for i in range(n))
