/* Yardstick for throughput: the scripted option-d dialogue done with plain
 * C stdio (scanf to read, printf to write), with the same lines and the same
 * extended-precision arithmetic as the calculator, but none of its token
 * checks. Only the keys 'd' and 's' are handled. */
#include <stdio.h>

/* In the formulas below one factor of each product is cast to X, so products and sums are formed
   in long double and rounded to float only when stored. */
typedef long double X;

/* The working matrix, the matrix as read, the independent terms, the
 * determinants with column k replaced, the first-row minors and the
 * matrix's determinant: real and imaginary parts. */
static float work_re[9], work_im[9], matrix_re[9], matrix_im[9], terms_re[3], terms_im[3];
/* Entry k - 1 belongs to column k: columns are counted from 1, entries from 0. */
static float replaced_re[3], replaced_im[3];
static float minor1_re, minor2_re, minor3_re, minor1_im, minor2_im, minor3_im, det_re, det_im;

static void header(void) { printf("\n\t\t     Parte Real    Imaginaria\n"); }

/* Writes the nine real parts and then the nine imaginary ones, although they are typed in pairs; a
   comma follows each number, the last one too. */
static void echo(const float *re, const float *ie) {
    printf(" Reales=      (");
    for (int k = 0; k < 9; ++k) printf("%3.3f,", re[k]);
    printf(")\n Imaginarios= (");
    for (int k = 0; k < 9; ++k) printf("%3.3f,", ie[k]);
    printf(")\n");
}

/* Takes the minors from rows 2 and 3 of the working matrix, stores them for expand() and prints
   them without the alternating sign. For the real rows 1 2 3, 4 5 6, 7 8 10 they are 2, -2 and -3. */
static void minors(void) {
    minor1_re = ((( X)work_re[4] * work_re[8] - (X)work_im[4] * work_im[8]) - (X)work_re[5] * work_re[7]) + (X)work_im[5] * work_im[7];
    minor1_im = (((X)work_re[4] * work_im[8] + (X)work_re[8] * work_im[4]) - (X)work_re[5] * work_im[7]) - (X)work_re[7] * work_im[5];
    minor2_re = (((X)work_re[3] * work_re[8] - (X)work_im[3] * work_im[8]) - (X)work_re[5] * work_re[6]) + (X)work_im[5] * work_im[6];
    minor2_im = (((X)work_re[3] * work_im[8] + (X)work_re[8] * work_im[3]) - (X)work_re[5] * work_im[6]) - (X)work_re[6] * work_im[5];
    minor3_re = (((X)work_re[3] * work_re[7] - (X)work_im[3] * work_im[7]) - (X)work_re[4] * work_re[6]) + (X)work_im[4] * work_im[6];
    minor3_im = (((X)work_re[3] * work_im[7] + (X)work_re[7] * work_im[3]) - (X)work_re[4] * work_im[6]) - (X)work_re[6] * work_im[4];
    header();
    printf("cofactor 11:\t\t%6.2f    %6.3f j\n", minor1_re, minor1_im);
    printf("cofactor 12:\t\t%6.2f    %6.3f j\n", minor2_re, minor2_im);
    printf("cofactor 13:\t\t%6.2f    %6.3f j\n", minor3_re, minor3_im);
}

/* Uses the minors left by the last minors() call, so that call must have seen the same working
   matrix. The second term is subtracted here, which supplies the sign: the rows above give 1*2 -
   2*(-2) + 3*(-3) = -3. */
static void expand(float *re, float *ie) {
    *re = (((((X)work_re[0] * minor1_re - (X)work_im[0] * minor1_im) - (X)work_re[1] * minor2_re) + (X)work_im[1] * minor2_im) + (X)work_re[2] * minor3_re) - (X)work_im[2] * minor3_im;
    *ie = (((((X)work_re[0] * minor1_im + (X)minor1_re * work_im[0]) - (X)work_re[1] * minor2_im) - (X)minor2_re * work_im[1]) + (X)work_re[2] * minor3_im) + (X)minor3_re * work_im[2];
}

/* Copies the whole matrix each time, because the previous call may have overwritten another
   column. With k = 0 the coefficients stay as read; k = 2 puts the terms at positions 1, 4 and 7. */
static void restore(int k) {
    for (int i = 0; i < 9; ++i) { work_re[i] = matrix_re[i]; work_im[i] = matrix_im[i]; }
    if (k) for (int i = 0; i < 3; ++i) { work_re[k - 1 + 3 * i] = terms_re[i]; work_im[k - 1 + 3 * i] = terms_im[i]; }
}

static void system3(void) {
    printf("\nb) 3 ecuaciones con 3 incognitas.");
    printf("\nDé los elementos por pares, (linea1, linea2, etc):\n");
    for (int k = 0; k < 9; ++k) scanf("%f  %f", &matrix_re[k], &matrix_im[k]);
    echo(matrix_re, matrix_im);
    printf("\nDé los terminos independientes:\n");
    for (int k = 0; k < 3; ++k) scanf("%f  %f", &terms_re[k], &terms_im[k]);
    restore(0);
    minors();
    expand(&det_re, &det_im);
    header();
    printf("Determinante=\t\t%6.2f    %6.2f j\n", det_re, det_im);
    /* The order matters: restore() sets the matrix, minors() reads it, and expand() needs both. */
    for (int k = 1; k <= 3; ++k) {
        restore(k);
        minors();
        expand(&replaced_re[k - 1], &replaced_im[k - 1]);
        header();
        printf("Determinante %d=\t\t%6.2f    %6.2f j\n", k, replaced_re[k - 1], replaced_im[k - 1]);
    }
    char key;
    /* The space in the format skips the newline left after the last number, so a key other than
       white space is needed to go on. */
    if (scanf(" %c", &key) != 1) { /* end of input releases the results */ }
    printf("\t\t\t..........RESULTADOS...............\n");
    header();
    const float c = det_re, d = det_im;
    for (int i = 0; i < 3; ++i) {
        const float a = replaced_re[i], b = replaced_im[i];
        /* Multiplies by the conjugate of the divisor and divides by its squared modulus, starting
           from determinants already rounded to float. */
        const float re = (((X)a * c) + (X)b * d) / (((X)c * c) + (X)d * d);
        const float ie = (((X)b * c) - (X)a * d) / (((X)c * c) + (X)d * d);
        printf("\nVariable %d = \t\t%3.2f \t  %3.2f j\n", i + 1, re, ie);
    }
}

int main(void) {
    printf("\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n");
    printf("SELECCIONE LA OPERACION DESEADA:\n\n");
    printf("a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
           "d)Resolucion de un sistema de 3x3\ns)SALIR");
    char key;
    /* Stops at 's' or at the end of input; other keys are passed over silently and the menu is not
       printed again. */
    while (scanf(" %c", &key) == 1 && key != 's')
        if (key == 'd') system3();
    return 0;
}
