d 1 A = x x
d 2 s 1
t 9
> 1
