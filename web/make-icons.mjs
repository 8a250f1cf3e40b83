// Draws the game's home-screen icons (a red barn with a white-trimmed roof and door on a
// green field under a blue sky) as PNG files: node make-icons.mjs FOLDER writes
// icon-192.png, icon-512.png and icon-maskable-512.png (its barn inside the middle 80%, the
// part every launcher's mask keeps).
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deflateSync } from "node:zlib";

const SKY = [143, 208, 240];
const GRASS = [79, 154, 60];
const BARN = [196, 48, 40];
const TRIM = [250, 246, 236];
const DOOR = [120, 30, 26];

// The colour at (u, v), both 0..1 across the picture, y down; `inset` shrinks the barn.
function colourAt(u, v, inset) {
  const x = (u - 0.5) / inset + 0.5;
  const y = (v - 0.5) / inset + 0.5;
  const roofTop = 0.18, eaves = 0.42, ground = 0.8;
  const half = Math.abs(x - 0.5);
  const underRoof = y >= roofTop && y <= eaves && half <= 0.32 * (y - roofTop) / (eaves - roofTop);
  const roofTrim = underRoof && 0.32 * (y - roofTop) / (eaves - roofTop) - half < 0.035;
  const wall = y > eaves && y <= ground && half <= 0.27;
  const door = y > 0.56 && y <= ground && half <= 0.1;
  const across = (x - 0.4) / 0.2, down = (y - 0.56) / 0.24;  // within the door, 0..1
  const cross = door && (Math.abs(across - down) < 0.09 || Math.abs(across + down - 1) < 0.09);
  const doorFrame = door && (0.1 - half < 0.02 || y - 0.56 < 0.02);
  if (roofTrim) return TRIM;
  if (underRoof) return BARN;
  if (doorFrame || cross) return TRIM;
  if (door) return DOOR;
  if (wall) return BARN;
  return v < 0.62 ? SKY : GRASS;
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? (crc >>> 1) ^ 0xedb88320 : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "ascii");
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// An RGB picture of `size` pixels square, 4 x 4 samples per pixel for smooth edges.
function png(size, inset) {
  const rows = Buffer.alloc(size * (1 + size * 3));
  for (let py = 0; py < size; ++py) {
    const row = py * (1 + size * 3);
    rows[row] = 0;  // no filter
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < 4; ++sy)
        for (let sx = 0; sx < 4; ++sx) {
          const c = colourAt((px + (sx + 0.5) / 4) / size, (py + (sy + 0.5) / 4) / size, inset);
          for (let i = 0; i < 3; ++i) sum[i] += c[i];
        }
      for (let i = 0; i < 3; ++i) rows[row + 1 + px * 3 + i] = Math.round(sum[i] / 16);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const folder = process.argv[2];
if (!folder) {
  console.error("usage: node make-icons.mjs FOLDER");
  process.exit(2);
}
mkdirSync(folder, { recursive: true });
writeFileSync(join(folder, "icon-192.png"), png(192, 1));
writeFileSync(join(folder, "icon-512.png"), png(512, 1));
writeFileSync(join(folder, "icon-maskable-512.png"), png(512, 0.8));
