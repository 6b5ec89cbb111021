#!/usr/bin/env node
// Draws the home-screen icons at build time: a road of three lanes running to
// the horizon under an evening sky, and the player's car on the middle lane.
// Everything important keeps to the middle 80 % circle, so the same picture
// serves as a "maskable" icon that a phone crops to its own shape.
//   node tools/web-icons.mjs OUT_DIR SIZE...      writes OUT_DIR/icon-SIZE.png
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { deflateSync } from 'node:zlib';

const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));
const SKY_TOP = hex('#1b2a4a');
const SKY_LOW = hex('#ff8a3d');
const GROUND = hex('#101820');
const ROAD = hex('#3a414c');
const EDGE = hex('#e8e8e8');
const DASH = hex('#ffd24a');
const CAR = hex('#ffb400');
const GLASS = hex('#20303f');
const HORIZON = 0.4; // of the height, from the top

// Shapes in unit coordinates (0..1, y down): [colour, inside(x, y)] painted in order.
function polygon(points) {
  return (x, y) => {
    let inside = false;
    for (let i = 0, j = points.length - 1; i < points.length; j = i++) {
      const [xi, yi] = points[i];
      const [xj, yj] = points[j];
      if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}
function roundedRect(x0, y0, x1, y1, r) {
  return (x, y) => {
    const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
    const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
  };
}
// A point on the road at depth t (0 at the bottom of the picture, 1 at the horizon), lane offset u (-1..1).
function roadPoint(t, u) {
  const y = 1 - t * (1 - HORIZON);
  const half = 0.46 * (1 - t) + 0.02 * t;
  return [0.5 + u * half, y];
}
function strip(u0, u1, t0, t1) {
  return polygon([roadPoint(t0, u0), roadPoint(t0, u1), roadPoint(t1, u1), roadPoint(t1, u0)]);
}

const shapes = [
  [ROAD, strip(-1, 1, 0, 1)],
  [EDGE, strip(-1, -0.94, 0, 1)],
  [EDGE, strip(0.94, 1, 0, 1)],
];
// Lane dashes between the three lanes, shorter as they recede.
for (const u of [-1 / 3, 1 / 3])
  for (let t = 0.02; t < 0.9; t += 0.16) shapes.push([DASH, strip(u - 0.025, u + 0.025, t, t + 0.08)]);
// The car from behind: body, roof and rear window.
shapes.push([CAR, roundedRect(0.36, 0.62, 0.64, 0.8, 0.04)]);
shapes.push([CAR, roundedRect(0.4, 0.55, 0.6, 0.66, 0.04)]);
shapes.push([GLASS, roundedRect(0.42, 0.57, 0.58, 0.64, 0.02)]);
shapes.push([hex('#c0392b'), roundedRect(0.38, 0.7, 0.44, 0.73, 0.01)]);
shapes.push([hex('#c0392b'), roundedRect(0.56, 0.7, 0.62, 0.73, 0.01)]);
shapes.push([GLASS, roundedRect(0.37, 0.8, 0.43, 0.83, 0.01)]);
shapes.push([GLASS, roundedRect(0.57, 0.8, 0.63, 0.83, 0.01)]);

function background(y) {
  if (y >= HORIZON) return GROUND;
  const k = y / HORIZON;
  return SKY_TOP.map((c, i) => c + (SKY_LOW[i] - c) * k * k);
}

function paint(x, y) {
  let colour = background(y);
  for (const [c, inside] of shapes) if (inside(x, y)) colour = c;
  return colour;
}

// 4 x 4 samples a pixel for smooth edges.
function draw(size) {
  const pixels = Buffer.alloc(size * (size * 3 + 1));
  const n = 4;
  for (let py = 0; py < size; ++py) {
    const row = py * (size * 3 + 1);
    pixels[row] = 0; // PNG filter: none
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < n; ++sy)
        for (let sx = 0; sx < n; ++sx) {
          const c = paint((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size);
          sum[0] += c[0];
          sum[1] += c[1];
          sum[2] += c[2];
        }
      for (let i = 0; i < 3; ++i) pixels[row + 1 + px * 3 + i] = Math.round(sum[i] / (n * n));
    }
  }
  return pixels;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}
export function iconPng(size) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(draw(size), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const [out, ...sizes] = process.argv.slice(2);
if (!out || sizes.length === 0 || sizes.some((s) => !(Number(s) >= 16 && Number(s) <= 1024))) {
  console.error('usage: node tools/web-icons.mjs OUT_DIR SIZE... (sizes 16 to 1024)');
  process.exit(2);
}
mkdirSync(out, { recursive: true });
// zopflipng (Debian's zopfli) finds a smaller deflate of the same pixels and
// may pick a palette: a fifth off each icon, which a first visit downloads
// after the first frame. Without it the icons stay as written.
let squeeze = true;
for (const s of sizes) {
  const file = path.join(out, `icon-${s}.png`);
  writeFileSync(file, iconPng(Number(s)));
  if (!squeeze) continue;
  try {
    execFileSync('zopflipng', ['-y', '-m', file, file], { stdio: 'ignore' });
  } catch (e) {
    if (e.code !== 'ENOENT') throw new Error(`zopflipng failed on ${file}`);
    squeeze = false;
  }
}
