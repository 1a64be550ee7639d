/* Yardstick for throughput: the scripted option-d dialogue done with plain
 * C stdio (scanf to read, printf to write), with the same lines and the same
 * extended-precision arithmetic as the calculator, but none of its token
 * checks. Only the keys 'd' and 's' are handled. */
#include <stdio.h>

typedef long double X;

static float r[9], im[9], r3[9], im3[9], rind[3], imind[3], r3t[3], im3t[3];
static float rc1, rc2, rc3, ic1, ic2, ic3, ret, imt, a, b, c, d, rd, id;

static void header(void) { printf("\n\t\t     Parte Real    Imaginaria\n"); }

static void echo(const float *re, const float *ie) {
    printf(" Reales=      (");
    for (int k = 0; k < 9; ++k) printf("%3.3f,", re[k]);
    printf(")\n Imaginarios= (");
    for (int k = 0; k < 9; ++k) printf("%3.3f,", ie[k]);
    printf(")\n");
}

static void minors(void) {
    rc1 = ((( X)r[4] * r[8] - (X)im[4] * im[8]) - (X)r[5] * r[7]) + (X)im[5] * im[7];
    ic1 = (((X)r[4] * im[8] + (X)r[8] * im[4]) - (X)r[5] * im[7]) - (X)r[7] * im[5];
    rc2 = (((X)r[3] * r[8] - (X)im[3] * im[8]) - (X)r[5] * r[6]) + (X)im[5] * im[6];
    ic2 = (((X)r[3] * im[8] + (X)r[8] * im[3]) - (X)r[5] * im[6]) - (X)r[6] * im[5];
    rc3 = (((X)r[3] * r[7] - (X)im[3] * im[7]) - (X)r[4] * r[6]) + (X)im[4] * im[6];
    ic3 = (((X)r[3] * im[7] + (X)r[7] * im[3]) - (X)r[4] * im[6]) - (X)r[6] * im[4];
    header();
    printf("cofactor 11:\t\t%6.2f    %6.3f j\n", rc1, ic1);
    printf("cofactor 12:\t\t%6.2f    %6.3f j\n", rc2, ic2);
    printf("cofactor 13:\t\t%6.2f    %6.3f j\n", rc3, ic3);
}

static void expand(float *re, float *ie) {
    *re = (((((X)r[0] * rc1 - (X)im[0] * ic1) - (X)r[1] * rc2) + (X)im[1] * ic2) + (X)r[2] * rc3) - (X)im[2] * ic3;
    *ie = (((((X)r[0] * ic1 + (X)rc1 * im[0]) - (X)r[1] * ic2) - (X)rc2 * im[1]) + (X)r[2] * ic3) + (X)rc3 * im[2];
}

static void restore(int k) {
    for (int i = 0; i < 9; ++i) { r[i] = r3[i]; im[i] = im3[i]; }
    if (k) for (int i = 0; i < 3; ++i) { r[k - 1 + 3 * i] = rind[i]; im[k - 1 + 3 * i] = imind[i]; }
}

static void system3(void) {
    printf("\nb) 3 ecuaciones con 3 incognitas.");
    printf("\nDé los elementos por pares, (linea1, linea2, etc):\n");
    for (int k = 0; k < 9; ++k) scanf("%f  %f", &r3[k], &im3[k]);
    echo(r3, im3);
    printf("\nDé los terminos independientes:\n");
    for (int k = 0; k < 3; ++k) scanf("%f  %f", &rind[k], &imind[k]);
    restore(0);
    minors();
    expand(&ret, &imt);
    header();
    printf("Determinante=\t\t%6.2f    %6.2f j\n", ret, imt);
    for (int k = 1; k <= 3; ++k) {
        restore(k);
        minors();
        expand(&r3t[k - 1], &im3t[k - 1]);
        header();
        printf("Determinante %d=\t\t%6.2f    %6.2f j\n", k, r3t[k - 1], im3t[k - 1]);
    }
    char key;
    if (scanf(" %c", &key) != 1) { /* end of input releases the results */ }
    printf("\t\t\t..........RESULTADOS...............\n");
    header();
    c = ret;
    d = imt;
    for (int i = 0; i < 3; ++i) {
        a = r3t[i];
        b = im3t[i];
        rd = (((X)a * c) + (X)b * d) / (((X)c * c) + (X)d * d);
        id = (((X)b * c) - (X)a * d) / (((X)c * c) + (X)d * d);
        printf("\nVariable %d = \t\t%3.2f \t  %3.2f j\n", i + 1, rd, id);
    }
}

int main(void) {
    printf("\n\t......OPERACIONES CON DETERMINANTES COMPLEJOS......\n\n");
    printf("SELECCIONE LA OPERACION DESEADA:\n\n");
    printf("a)Determinante 2x2.\nb)Determinante 3x3.\nc)Division de rectangulares.\n"
           "d)Resolucion de un sistema de 3x3\ns)SALIR");
    char key;
    while (scanf(" %c", &key) == 1 && key != 's')
        if (key == 'd') system3();
    return 0;
}
