// Calls monsters of the table in from behind the caller; the ground trembles and a ripple goes out as they come.
class Reinforcements {
    var exec;

    function Reinforcements(_exec) {
        exec = _exec;
    }

    function call(ids, num) {
        exec.createPersons(ids, num);
        exec.shake(3, 4);
        exec.playSoundWaveEffect(null, 1, 100);
    }
}
