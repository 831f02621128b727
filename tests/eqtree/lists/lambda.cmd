d 1 A = x x
d 2 A = f f
d 3 A = y y
d 4 a 2 1
d 5 ^ 1 4 3
d 6 A ^x = -fx x
d 7 A = -g--^xx x
