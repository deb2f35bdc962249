/* peer_bisection.c parallelised with OpenMP as any C programmer would: the same arithmetic and
 * the same output, the temperatures formed in order first (the same sums, T += step), then one
 * `#pragma omp parallel for` over blocks of 16,384 temperatures, each row snprintf'd into a slot
 * of its thread's block, and each block written in order (`ordered`). Built with -O2 -fopenmp,
 * nothing else; OMP_NUM_THREADS or taskset choose the threads.
 *
 * Usage: peer_bisection_omp [TSTART TEND TSTEP]      (default 10 1000 0.01)
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static const double Q = 1.602e-19, KB = 1.381e-23, M0 = 9.109e-31, H = 6.626e-34;
static const double PI = 3.141592654;

enum { BLOCK = 16384, SLOT = 128 };

int main(int argc, char** argv) {
  const double start = argc >= 4 ? atof(argv[1]) : 10.0;
  const double end = argc >= 4 ? atof(argv[2]) : 1000.0;
  const double step = argc >= 4 ? atof(argv[3]) : 0.01;
  const double nd = 1e16 * 1e6, ded = 39.0, na = 1e10 * 1e6, dea = 45.0; /* m^-3, meV */
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  printf("温度Ｔ[K],n(T)[cm^-3],p(T)[cm^-3],フェルミ準位EF[eV],禁制帯幅Eg[eV]\n");

  long count = 0, capacity = 1024;
  double* temperatures = malloc(capacity * sizeof *temperatures);
  for (double T = start; T <= end; T += step) {
    if (count == capacity) temperatures = realloc(temperatures, (capacity *= 2) * sizeof *temperatures);
    temperatures[count++] = T;
  }
  const long blocks = (count + BLOCK - 1) / BLOCK;

#pragma omp parallel
  {
    char* slots = malloc((size_t)BLOCK * SLOT);
    int* lengths = malloc(BLOCK * sizeof *lengths);
#pragma omp for ordered schedule(static, 1)
    for (long b = 0; b < blocks; ++b) {
      const long first = b * BLOCK;
      const long rows = count - first < BLOCK ? count - first : BLOCK;
      for (long r = 0; r < rows; ++r) {
        const double T = temperatures[first + r];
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
        lengths[r] = snprintf(slots + r * SLOT, SLOT, "%.8G,%.7E,%.7E,%.8G,%.8G\n", T, n * 1e-6, p * 1e-6, ef / Q, eg / Q);
      }
#pragma omp ordered
      for (long r = 0; r < rows; ++r) fwrite(slots + r * SLOT, 1, (size_t)lengths[r], stdout);
    }
    free(lengths);
    free(slots);
  }
  free(temperatures);
  return 0;
}
