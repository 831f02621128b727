d 1 A = I I
d 2 A = K K
d 3 A = S S
d 4 A = x x
d 10 A \u = --S-KIu u
d 11 A \u\v = --S--S-KKuv u
d 12 A \u\v\w = --S--S--S-KSuvw --S--Suw--Svw
d 13 A = --S--S-KSK-KI I
d 14 A \f\g = --S-Kf-Kg -K-fg
r ---SKKx
'
E x 0 10 11 12 13 14
