# Makes the golden pages of tst_generator from the fixture database with a model of one Go written
# apart from the C++ code, so the pages do not merely repeat what the generator produces.
# Usage: python3 make_go_pages.py ../../go/db .   (state 1234567, clock 45296789, default limits)
import sys, os
M32 = 2**32
class Rng:
    def __init__(s, state): s.s = state
    def rand(s, n):
        s.s = (s.s * 134775813 + 1) % M32
        return (s.s * n) >> 32
def lines(path):
    data = open(path, 'rb').read().split(b'\0')[0]
    out = data.replace(b'\r\n', b'\n').replace(b'\r', b'\n').split(b'\n')
    if out and out[-1] == b'': out.pop()
    return out
def numerology(db, text):
    ini = {}
    sec = None
    for l in lines(os.path.join(db, 'Numerology.ini')):
        l = l.strip()
        if l.startswith(b'['): sec = l[1:-1].decode(); continue
        if b'=' in l:
            k, v = l.split(b'=', 1); ini[(sec, k.decode())] = v.strip()
    total = 0
    for c in text:
        for v in range(1, 9):
            row = ini.get(('Table', str(v)), b'').upper()
            if bytes([c]).upper() in row: total += v
    while total >= 10: total = sum(int(d) for d in str(total))
    return ini.get(('Numerology', str(total)), b'Unknown')
def go(db, gender, n, phys, state, clock, limits=(40, 6, 7, 4, 5)):
    age_range, ftop, mtop, flow, mlow = limits
    r = Rng(state)
    prefix = {0: b'Male_', 1: b'Female_'}.get(gender, b'')
    fores = []
    for k in range(n):
        ls = [l for l in lines(os.path.join(db, (prefix + b'Names.dat').decode())) if l]
        l = ls[r.rand(len(ls))]
        f = l.split(b'|') + [b'']
        name, meaning = f[0], f[1]
        if b'-' in name:
            ps = [p for p in name.split(b'-') if p]
            name = ps[r.rand(len(ps))]
        fores.append((name, meaning, numerology(db, name)))
    r.s = clock
    ls = [l for l in lines(os.path.join(db, 'LastNames.dat')) if l]
    f = ls[r.rand(len(ls))].split(b'|') + [b'']
    sname = b' '.join(w[:1].upper() + w[1:].lower() for w in f[0].split())
    origin, smeaning = f[1], f[2]
    full = b' '.join([x[0] for x in fores] + [sname]).strip()
    short = b''.join(x[0][:1] + b'. ' for x in fores) + sname
    fullnum = numerology(db, full); snum = numerology(db, sname)
    phy = {}
    if phys:
        for t in ['EyeColor', 'FaceShape', 'HairColor', 'Mouth', 'Nose']:
            ls = [l for l in lines(os.path.join(db, prefix.decode() + t + '.dat')) if l]
            phy[t] = ls[r.rand(len(ls))][:25]
        phy['Age'] = r.rand(age_range)
        top, low = (mtop, mlow) if gender == 0 else (ftop, flow)
        while True:
            feet = r.rand(top)
            if feet >= low: break
        phy['Height'] = b"%d' %d\"" % (feet, r.rand(11))
    skills = []
    for k in range(4):
        ls = [l for l in lines(os.path.join(db, 'Skills.dat')) if l]
        skills.append((ls[r.rand(len(ls))], r.rand(100)))
    st, en, ma, he = [r.rand(255) for _ in range(4)]
    esc = lambda b: b.replace(b'&', b'&amp;').replace(b'<', b'&lt;').replace(b'>', b'&gt;').replace(b'"', b'&quot;')
    p = [b'<HTML><HEAD><TITLE>' + esc(full) + b'</TITLE></HEAD><BODY>', b'<BODY>',
         b'<table bgcolor="#92C5EF" width=60% align="Center">' if gender == 0 else b'<table bgcolor="#D294ED" width=60% align="Center">',
         b'<TR><TD>', b'<h1 align="Center"><Font face="Lucida Handwriting Italic">' + esc(short) + b'</Font></h1>',
         b'</TD></TR>', b'</table>',
         b'<P><B>Full Name</B>:<Font face="Lucida Handwriting Italic">' + esc(full) + b'</Font></P>',
         b'<P align="Center"><I>' + esc(fullnum) + b'</I></P>', b'<H3>First Name(s)</H3>', b'<TABLE width=100% border=0>',
         b'<TR align="center" bgcolor="Silver"><TD><B>Name</B></TD><TD><B>Numerology</B></TD><TD><B>Meaning</B></TD></TR>']
    for nm, mn, nu in fores:
        p.append(b'<TR align="center"><TD>' + esc(nm) + b'</TD><TD>' + esc(nu) + b'</TD><TD>' + esc(mn) + b'</TD></TR>')
    p += [b'</TABLE>', b'<H3>Last Name</H3>',
          b'<P><B>Name:</B>' + esc(sname) + b'<BR><B>Meaning:</B>' + esc(smeaning) + b'<BR><B>Origin:</B>' + esc(origin) + b'<BR><B>Numerology</B>:' + esc(snum) + b'</P>']
    if phys:
        p += [b'<H3>Physical Attributes</H3>', b'<P>', b'<B>Age</B>:%d<BR>' % phy['Age'], b'<B>Height</B>:' + esc(phy['Height']) + b'<BR>',
              b'<B>Strength</B>:%d<BR>' % st, b'<B>Endurance</B>:%d<BR>' % en, b'<B>Health</B>:%d<BR>' % he, b'<B>Magic</B>:%d<BR>' % ma,
              b'<B>Hair Color</B>:' + esc(phy['HairColor']) + b'<BR>', b'<B>Eye Color</B>:' + esc(phy['EyeColor']) + b'<BR>',
              b'<B>Mouth</B>:' + esc(phy['Mouth']) + b'<BR>', b'<B>Nose</B>:' + esc(phy['Nose']) + b'<BR>',
              b'<B>Face Shape</B>:' + esc(phy['FaceShape']) + b'<BR>', b'</p>']
    p += [b'<H3>Skills</H3>', b'<P>']
    for k, (sk, lv) in enumerate(skills):
        p.append(b'<B>Skill %d</B>:' % (k + 1) + esc(sk) + b' <B>Level</B> : %d<BR>' % lv)
    p += [b'</P>', b'</BODY>', b'<! --- Generated From Tessarin --- >', b'</HTML>']
    return b''.join(l + b'\r\n' for l in p)
if __name__ == '__main__':
    db, out = sys.argv[1], sys.argv[2]
    for name, g, n, ph in [('male_1_physical', 0, 1, True), ('male_3', 0, 3, False), ('female_1', 1, 1, False),
                           ('female_3_physical', 1, 3, True), ('nogender_1_physical', 2, 1, True), ('nogender_3', 2, 3, False)]:
        open(os.path.join(out, name + '.html'), 'wb').write(go(db, g, n, ph, 1234567, 45296789))
