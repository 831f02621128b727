d 1 A = a b
d 2 s 1
d 3 a 2 2
d 4 a 3 3
d 5 A = x x
d 6 s 5
d 5 s 6
