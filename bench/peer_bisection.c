/* A plain C solver of npcalc's silicon model, for comparison: double precision, for every
 * temperature 64 halvings of [0, Eg] on the sign of the charge balance, exp from libm, one
 * thread, and printf of the five columns of npcalc's batch mode (T, n and p in cm^-3, EF and Eg
 * in eV). The doping is npcalc's starting doping: ND 1e16 cm^-3 at 39 meV, NA 1e10 cm^-3 at
 * 45 meV. It makes no attempt at exactness (at low temperatures n and p underflow to 0): it is
 * the naive program a student would write, to measure npcalc's speed against.
 *
 * Usage: peer_bisection [TSTART TEND TSTEP]      (default 10 1000 0.01)
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static const double Q = 1.602e-19, KB = 1.381e-23, M0 = 9.109e-31, H = 6.626e-34;
static const double PI = 3.141592654;

int main(int argc, char** argv) {
  const double start = argc >= 4 ? atof(argv[1]) : 10.0;
  const double end = argc >= 4 ? atof(argv[2]) : 1000.0;
  const double step = argc >= 4 ? atof(argv[3]) : 0.01;
  const double nd = 1e16 * 1e6, ded = 39.0, na = 1e10 * 1e6, dea = 45.0; /* m^-3, meV */
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  printf("温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]\n");
  for (double T = start; T <= end; T += step) {
    const double eg = (1.12 - 4.73e-4 * T * T / (T + 636.0)) * Q; /* J */
    const double kt = KB * T;
    const double nc = 6 * 2 * pow(2 * PI * 0.33 * M0 * kt / (H * H), 1.5);
    const double nv = 2 * pow(2 * PI * 0.55 * M0 * kt / (H * H), 1.5);
    const double ed = eg - ded * 0.001 * Q, ea = dea * 0.001 * Q;
    double lo = 0, hi = eg, ef = 0, n = 0, p = 0;
    for (int i = 0; i < 64; ++i) {
      ef = 0.5 * (lo + hi);
      n = nc * exp(-(eg - ef) / kt);
      p = nv * exp(-ef / kt);
      const double ndPlus = nd / (1 + 2 * exp((ef - ed) / kt));
      const double naMinus = na / (1 + 4 * exp((ea - ef) / kt));
      if (n + naMinus > p + ndPlus) hi = ef; else lo = ef;
    }
    printf("%.8G,%.7E,%.7E,%.8G,%.8G\n", T, n * 1e-6, p * 1e-6, ef / Q, eg / Q);
  }
  return 0;
}
