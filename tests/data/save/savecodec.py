#!/usr/bin/env python3
"""Independent codec of the game's save file, for cross-checking the C++ one.

  savecodec.py encode JSON_FILE OUT_FILE   JSON text -> save file
  savecodec.py decode SAVE_FILE            save file -> JSON text on stdout

Layout: the whole file is XORed word by word (32-bit little-endian, word i with KEY + i,
trailing 0-3 bytes as they are) over a 4-byte little-endian length followed by a zlib stream.
"""
import json
import struct
import sys
import zlib

KEY = 0x4B6F4D6C


def scramble(data: bytes) -> bytes:
    out = bytearray(data)
    for i in range(len(data) // 4):
        (word,) = struct.unpack_from("<I", data, 4 * i)
        struct.pack_into("<I", out, 4 * i, word ^ ((KEY + i) & 0xFFFFFFFF))
    return bytes(out)


def encode(text: bytes) -> bytes:
    return scramble(struct.pack("<I", len(text)) + zlib.compress(text))


def decode(blob: bytes) -> bytes:
    record = scramble(blob)
    (length,) = struct.unpack_from("<I", record, 0)
    text = zlib.decompress(record[4:])
    if len(text) != length:
        raise ValueError("length header %d, inflated %d" % (length, len(text)))
    return text


def main() -> int:
    if len(sys.argv) == 4 and sys.argv[1] == "encode":
        with open(sys.argv[2], "rb") as f:
            text = f.read()
        json.loads(text)  # refuse to write a save the game could not parse
        with open(sys.argv[3], "wb") as f:
            f.write(encode(text))
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "decode":
        with open(sys.argv[2], "rb") as f:
            text = decode(f.read())
        json.loads(text)
        sys.stdout.write(text.decode("utf-8"))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
