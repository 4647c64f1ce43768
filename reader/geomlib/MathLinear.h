// Dense linear systems: Gauss-Jordan elimination with full pivoting.
#pragma once

// Solves A X = B for m right-hand sides: A is n row pointers to n doubles, B n
// row pointers to m doubles. On return A holds its inverse and B the
// solutions: 0; 0x80000001 for a singular matrix (A and B then partly
// reduced) or when the scratch arrays cannot be had.
int MathSolveLinearSystem(double** a, int n, double** b, int m);
