"""PNG writing for the image generators: 8-bit RGBA, no filter, rows from the top."""

import struct
import zlib


def rgba(width, height, pixel):
    """The bytes of an image whose pixel(x, y) gives (r, g, b, a) floats in 0..1."""
    out = bytearray()
    for y in range(height):
        for x in range(width):
            for channel in pixel(x, y):
                out.append(max(0, min(255, int(round(channel * 255)))))
    return bytes(out)


def write_png(path, width, height, pixels):
    """Writes `pixels`, width * height * 4 bytes of RGBA, to `path`."""
    stride = width * 4
    rows = b"".join(b"\x00" + bytes(pixels[y * stride:(y + 1) * stride]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
