d 1 A = a b
d 2 A = c d
d 3 t 1 2
d 4 s 3
d 5 a 4 1
