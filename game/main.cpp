/*
 * Prints a not-ready notice to stderr and exits with 2.
 */
#include <cstdio>

int main() {
    std::fputs("Il gioco non e' ancora pronto.\n", stderr);
    return 2;
}
