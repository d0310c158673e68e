#!/usr/bin/perl
# Sets the mode in each member header of the ar archives named to 0644, as
# dpkg-deb writes it (see deb_member_modes.cmake). A header is 60 bytes: the
# mode at 40 (8 bytes), the size at 48 (10 bytes); then the member's data,
# padded to an even length.
use strict;
use warnings;
for my $path (@ARGV) {
    open(my $f, "+<:raw", $path) or die "$path: $!\n";
    my $magic = "";
    read($f, $magic, 8);
    $magic eq "!<arch>\n" or die "$path: not an ar archive\n";
    my $at = 8;
    my $header = "";
    while ((read($f, $header, 60) // 0) == 60) {
        substr($header, 58, 2) eq "`\n" or die "$path: a damaged member header at $at\n";
        my $size = substr($header, 48, 10) + 0;
        seek($f, $at + 40, 0) or die "$path: $!\n";
        print $f "100644  " or die "$path: $!\n";
        $at += 60 + $size + ($size % 2);
        seek($f, $at, 0) or die "$path: $!\n";
    }
    close($f) or die "$path: $!\n";
}
