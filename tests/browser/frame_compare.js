// The same measures as tests/gl1/frame_compare.cpp, for frames held as RGB bytes, top row first:
// mean SSIM of the brightness over 8 by 8 windows a step of 4 apart, clear of a left-out
// rectangle, and the share of pixels that differ by more than a tolerance.
'use strict';
const fs = require('fs');

// Where the two lines of counters lie in a 500 by 500 frame, with a margin.
const countersRect = { left: 262, top: 15, right: 500, bottom: 118 };

function readPpm(path) {
  const bytes = fs.readFileSync(path);
  const header = bytes.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${path} is not a binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

function overlaps(x, y, size, r) {
  return x < r.right && x + size > r.left && y < r.bottom && y + size > r.top;
}

function ssim(a, b, skip) {
  if (a.width !== b.width || a.height !== b.height) return 0;
  const luma = (image, x, y) => {
    const i = (y * image.width + x) * 3;
    return 0.299 * image.rgb[i] + 0.587 * image.rgb[i + 1] + 0.114 * image.rgb[i + 2];
  };
  const window = 8, step = 4, c1 = (0.01 * 255) ** 2, c2 = (0.03 * 255) ** 2;
  let total = 0, windows = 0;
  for (let y = 0; y + window <= a.height; y += step) {
    for (let x = 0; x + window <= a.width; x += step) {
      if (overlaps(x, y, window, skip)) continue;
      let sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
      for (let j = 0; j < window; ++j) {
        for (let i = 0; i < window; ++i) {
          const pa = luma(a, x + i, y + j), pb = luma(b, x + i, y + j);
          sumA += pa; sumB += pb; sumAA += pa * pa; sumBB += pb * pb; sumAB += pa * pb;
        }
      }
      const n = window * window, meanA = sumA / n, meanB = sumB / n;
      const varA = sumAA / n - meanA * meanA, varB = sumBB / n - meanB * meanB, cov = sumAB / n - meanA * meanB;
      total += ((2 * meanA * meanB + c1) * (2 * cov + c2)) / ((meanA * meanA + meanB * meanB + c1) * (varA + varB + c2));
      ++windows;
    }
  }
  return windows ? total / windows : 0;
}

function differingShare(a, b, skip, tolerance, inside = false) {
  let differing = 0, counted = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      if (overlaps(x, y, 1, skip) !== inside) continue;
      ++counted;
      const i = (y * a.width + x) * 3;
      if (Math.abs(a.rgb[i] - b.rgb[i]) > tolerance || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > tolerance ||
          Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > tolerance) ++differing;
    }
  }
  return counted ? differing / counted : 1;
}

module.exports = { countersRect, readPpm, ssim, differingShare };
