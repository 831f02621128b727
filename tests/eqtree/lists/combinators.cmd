d 1 A = I I
d 2 A = K K
d 3 A = S S
d 4 A = f f
d 5 A = g g
d 6 A = x x
d 7 A = y y
r -----S-KSKfgx
r -----S--S-K--S-KSKS-KKfxy
