#pragma once
#include <string>

// A numerology table made for the tests: row 1 AJS, 2 BKT, 3 A, 4 "x y" (the blank counts too),
// rows 5 to 8 absent; the reading of n is "rn".
inline const std::string NumerologyTestIni = "[Table]\n1=AJS\n2=BKT\n3=A\n4=x y\n[Numerology]\n"
                                             "0=r0\n1=r1\n2=r2\n3=r3\n4=r4\n5=r5\n6=r6\n7=r7\n8=r8\n9=r9\n";
